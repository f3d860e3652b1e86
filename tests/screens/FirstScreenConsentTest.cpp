/*
 * Drives the first screen through the consent question in five situations: a fresh install, a
 * service reply that turns the question off, a stopped service, a dialog that could not be made,
 * and a choice already stored. Start makes the dialog, redirects its url and only then adds the
 * screen, so the first frame already runs against the local service. The tests then read the wait
 * flag, the frame counter, the async handle and the stored GDPR_npa string.
 */
#include "ScreenFixture.h"
#include "ServiceProcess.h"
#include "platform/AssetSource.h"
#include "platform/SceneData.h"
#include "screens/FirstScreenController.h"

using namespace platform;

namespace {

// The first screen over the game's own assets (the consent dialog's template) with the real service.
class FirstScreenConsentTest : public ScreenTest {
protected:
    FirstScreenConsentTest() { engine.SetAssetRoot(NR_SOURCE_ASSETS); }

    // The dialog made ahead of the screen, pointed at the service; the screen then finds it.
    FirstScreenController* Start(const testing_support::ServiceProcess& service) {
        // The url is replaced before a frame runs, so the dialog has no frame in which to ask
        // elsewhere. The null check lets Start go on when no dialog came out of CreateInstance.
        GDPRDialogController::CreateInstance(true);
        if (GDPRDialogController* d = GDPRDialogController::instance.Get()) d->url = service.Url("/gdpr/cst.xml");
        FirstScreenController* first = AddScreen<FirstScreenController>();
        Frames(1);
        return first;
    }
};

TEST_F(FirstScreenConsentTest, OnAFreshInstallTheCountWaitsForTheChoice) {
    testing_support::ServiceProcess service;
    ASSERT_TRUE(service.Running()) << service.Error();
    FirstScreenController* first = Start(service);
    EXPECT_TRUE(first->awaitingGDPRChoice);
    ASSERT_TRUE(FramesUntil([] { return GDPRDialogController::isVisible; }));
    Seconds(2);
    EXPECT_EQ(first->counter, 40) << "no frame counted while the question is open";
    EXPECT_FALSE(first->async);

    GDPRDialogController::instance->OnGDPRYes();
    EXPECT_FALSE(first->awaitingGDPRChoice) << "the dialog's message ends the wait";
    EXPECT_EQ(Preferences::GetString("GDPR_npa", "-1"), "pa");
    // The counter still stands at 40, so 39 frames leave one to go and only the next one sets
    // async.
    Frames(39);
    EXPECT_FALSE(first->async);
    Frames(1);
    EXPECT_TRUE(first->async);
}

TEST_F(FirstScreenConsentTest, WhenTheQuestionDoesNotApplyTheScreenGoesOn) {
    testing_support::ServiceProcess::Options o;
    o.files["gdpr/cst.xml"] =
        "<gdpr><titleText>t</titleText><text1>a</text1><text2>b</text2><yesText>y</yesText><noText>n</noText>"
        "<enableCheck>no</enableCheck></gdpr>";
    testing_support::ServiceProcess service(o);
    ASSERT_TRUE(service.Running()) << service.Error();
    FirstScreenController* first = Start(service);
    ASSERT_TRUE(FramesUntil([&] { return first->async != nullptr; }));
    EXPECT_FALSE(first->awaitingGDPRChoice);
    EXPECT_FALSE(GDPRDialogController::isVisible);
    // "-1" is the fallback passed to GetString, so reading it back means the key holds no choice.
    EXPECT_EQ(Preferences::GetString("GDPR_npa", "-1"), "-1") << "nothing is stored for a question not asked";
}

TEST_F(FirstScreenConsentTest, WithoutTheServiceTheQuestionIsStillAskedAndAnswered) {
    testing_support::ServiceProcess service;
    service.Stop();
    FirstScreenController* first = Start(service);
    ASSERT_TRUE(FramesUntil([] { return GDPRDialogController::isVisible; }, 5));
    EXPECT_TRUE(first->awaitingGDPRChoice);
    // Refusing takes two steps; "npa" is looked for only after the second one is confirmed.
    GDPRDialogController::instance->OnGDPRNo();
    GDPRDialogController::instance->OnGDPR2Agree();
    EXPECT_EQ(Preferences::GetString("GDPR_npa", "-1"), "npa");
    ASSERT_TRUE(FramesUntil([&] { return first->async != nullptr; }));
}

TEST_F(FirstScreenConsentTest, ADialogThatWasNeverMadeIsNotWaitedFor) {
    engine.SetAssetSource(std::make_shared<MemoryAssetSource>()); // no template to make it from
    FirstScreenController* first = AddScreen<FirstScreenController>();
    Frames(1);
    EXPECT_FALSE(GDPRDialogController::instance);
    // Together with the frame above this makes 1 + 39 = 40.
    Frames(39);
    EXPECT_TRUE(first->async) << "40 frames counted as with a stored choice";
}

TEST_F(FirstScreenConsentTest, AStoredChoiceMakesNoDialog) {
    // Stored before the screen is added, because the screen decides about the dialog as it starts.
    Preferences::SetString("GDPR_npa", "npa");
    FirstScreenController* first = AddScreen<FirstScreenController>();
    Frames(1);
    EXPECT_FALSE(first->awaitingGDPRChoice);
    EXPECT_FALSE(GDPRDialogController::instance);
}

} // namespace
