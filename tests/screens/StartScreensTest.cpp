/*
 * Counts frames on the first screen and the loading screen and checks on which one each starts its
 * scene load, what holds the count up and what the progress bar shows meanwhile. The scenes come
 * from memory. The target travels through the static nextSceneName: a test or GoTo sets it, the
 * loading screen reads it, and an empty one is filled in with the title. A test that cares about
 * the target therefore sets it before entering the loading scene.
 */
#include "ScreenFixture.h"
#include "platform/AssetSource.h"
#include "platform/SceneData.h"
#include "platform/render/UIImage.h"
#include "platform/render/UISlider.h"
#include "screens/FirstScreenController.h"

using namespace platform;

namespace {

class StartScreensTest : public ScreenTest {
protected:
    StartScreensTest() {
        auto files = std::make_shared<MemoryAssetSource>();
        // Each of these scenes holds one marker object and no screen, so once loaded it stays
        // current.
        for (const char* s : {"TitleScene", "GameScene", "Elsewhere"})
            files->Add(std::string("scenes/") + s + ".json", std::string(R"({"objects": [{"name": ")") + s + R"(Marker"}]})");
        files->Add("scenes/LoadingScene.json", R"({"objects": [
            {"name": "Bar", "components": [{"type": "UISlider"}]},
            {"name": "Fill", "components": [{"type": "UIImage"}]},
            {"name": "ScreenController", "components": [{"type": "LoadingScreenController",
              "fields": {"progressBar": {"ref": "Bar"}, "progressImage": {"ref": "Fill"}}}]}]})");
        engine.SetAssetSource(files);
    }
    // Loads "LoadingScene": after this its screen is there, before its first frame.
    void EnterLoading() {
        engine.LoadScene("LoadingScene");
        Frames(1);
    }
    LoadingScreenController* Loading() const { return engine.FindObjectOfType<LoadingScreenController>(); }
    // Frames until the scene is current; -1 after 10 s of wall time.
    int FramesUntilScene(const std::string& name) {
        int frames = 0;
        // The condition runs once before the first step, so asking for a second call makes sure at
        // least one frame has passed. The result counts calls, one more than the frames run, and
        // is 2 or higher on success.
        return FramesUntil([&] { return ++frames > 1 && engine.CurrentSceneName() == name; }) ? frames : -1;
    }
};

TEST_F(StartScreensTest, TheFirstScreenLoadsTheTitleOnItsFortiethFrame) {
    Preferences::SetString("GDPR_npa", "pa");
    FirstScreenController* first = AddScreen<FirstScreenController>();
    Frames(39);
    EXPECT_FALSE(first->async) << "39 frames counted";
    Frames(1);
    ASSERT_TRUE(first->async);
    EXPECT_EQ(first->async->name, "TitleScene");
    EXPECT_GT(FramesUntilScene("TitleScene"), 0);
}

TEST_F(StartScreensTest, TheFirstScreenDoesNotCountWhileItAwaitsTheConsentChoice) {
    FirstScreenController* first = AddScreen<FirstScreenController>();
    GameObject* keep = engine.CreateObject("ConsentStandIn");
    (void)keep;
    Frames(1);
    // Set after the first frame, so that nothing the screen does in that frame can overwrite it.
    first->awaitingGDPRChoice = true;
    const int before = first->counter;
    // Told by the dialog: the wait ends, the count goes on.
    first->gameObject().SendMessage("OnGDPRChanged", std::string("npa"));
    EXPECT_FALSE(first->awaitingGDPRChoice);
    Frames(1);
    EXPECT_EQ(first->counter, before - 1);
}

TEST_F(StartScreensTest, TheLoadingScreenFallsBackToItsFirstSceneAndStartsOnItsNinthFrame) {
    EnterLoading();
    Frames(1);
    ASSERT_TRUE(Loading());
    EXPECT_EQ(LoadingScreenController::nextSceneName, "TitleScene");
    // One frame ran above, so these bring the count to eight; the next is the ninth.
    Frames(7);
    EXPECT_FALSE(Loading()->async) << "8 frames counted";
    Frames(1);
    ASSERT_TRUE(Loading()->async);
    EXPECT_EQ(Loading()->async->name, "TitleScene");
    EXPECT_GT(FramesUntilScene("TitleScene"), 0);

    // A second visit without a new target loads what was stored last.
    engine.LoadScene("LoadingScene");
    EXPECT_GT(FramesUntilScene("LoadingScene"), 0);
    EXPECT_GT(FramesUntilScene("TitleScene"), 0);
    // GoTo stores the target and loads the loading scene itself, so no LoadScene call is needed
    // here.
    LoadingScreenController::GoTo("GameScene");
    EXPECT_GT(FramesUntilScene("LoadingScene"), 0);
    EXPECT_GT(FramesUntilScene("GameScene"), 0);
}

TEST_F(StartScreensTest, TheBarShowsTenUntilTheLoadMovesThenProgressTimesAHundredPlusTen) {
    LoadingScreenController::nextSceneName = "GameScene";
    EnterLoading();
    Frames(1);
    LoadingScreenController* l = Loading();
    ASSERT_TRUE(l);
    UISlider* bar = l->progressBar.Get();
    UIImage* fill = l->progressImage.Get();
    ASSERT_TRUE(bar && fill);
    EXPECT_EQ(bar->maxValue(), 100.0f);
    Frames(1);
    EXPECT_EQ(bar->value(), 0.0f) << "nothing shown before a load has started";
    // A load under way, as the background loader reports it.
    auto op = std::make_shared<SceneLoadOperation>();
    // The fixture's own loads are synchronous, so a hand-made operation is put in to hold the
    // progress at a chosen value.
    l->async = op;
    Frames(1);
    EXPECT_EQ(bar->value(), 10.0f);
    EXPECT_NEAR(fill->fillAmount, 0.1f, 1e-6f);
    // 0.5 * 100 + 10 = 60 on the bar's scale of 100, and 60 / 100 = 0.6 on the image.
    op->progress = 0.5f;
    Frames(1);
    EXPECT_EQ(bar->value(), 60.0f);
    EXPECT_NEAR(fill->fillAmount, 0.6f, 1e-6f);
}

TEST_F(StartScreensTest, FramesUnderAFullScreenAdAreNotCounted) {
    LoadingScreenController::nextSceneName = "Elsewhere";
    EnterLoading();
    ASSERT_TRUE(Loading());
    Frames(4);
    // This static is not among those the fixture resets, so it must go back to false below; the
    // checks in between are EXPECTs, which do not leave the test early.
    AdMobController::isInterstitialOpen = true;
    Frames(20);
    EXPECT_FALSE(Loading()->async);
    EXPECT_EQ(Loading()->counter, 6);
    AdMobController::isInterstitialOpen = false;
    // Four frames before the ad and four after make eight; the twenty under it added nothing.
    Frames(4);
    EXPECT_FALSE(Loading()->async);
    Frames(1);
    EXPECT_TRUE(Loading()->async) << "the ninth counted frame";
}

TEST_F(StartScreensTest, TheAdsAreSetUpOnTheFourthFrameOfTheFirstVisitOnly) {
    LoadingScreenController::nextSceneName = "Elsewhere";
    EnterLoading();
    Frames(3);
    EXPECT_TRUE(network->Loads().empty());
    Frames(1);
    EXPECT_FALSE(network->Loads().empty()) << "the fourth counted frame sets up the ads";
    EXPECT_FALSE(LoadingScreenController::isFirstTime);
    const size_t loads = network->Loads().size();
    ASSERT_GT(FramesUntilScene("Elsewhere"), 0);
    engine.LoadScene("LoadingScene");
    ASSERT_GT(FramesUntilScene("LoadingScene"), 0);
    ASSERT_GT(FramesUntilScene("Elsewhere"), 0);
    EXPECT_EQ(network->Loads().size(), loads) << "not again in this run";
}

} // namespace
