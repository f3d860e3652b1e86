// The shipped dialog templates: the end-of-level dialog counts its total up and reveals its buttons,
// which lead on; the lost-level dialog shows its message and its buttons lead back.
#include "DialogFixture.h"
#include "dialogs/EndLevelDialogController.h"
#include "dialogs/LostLevelDialogController.h"
#include "platform/render/StyledText.h"

namespace {

using platform::GameObject;

class DialogTemplatesTest : public DialogFixture {
protected:
    DialogTemplatesTest() { engine.SetAssetRoot(NR_SOURCE_ASSETS); }
    // Returns a live copy of a shipped template, found under the asset root set in the
    // constructor; the one frame lets its components start before a test calls them.
    GameObject* Make(const char* name) {
        const platform::Template* t = engine.LoadTemplate(name);
        EXPECT_NE(t, nullptr) << name;
        GameObject* o = engine.Instantiate(*t);
        Frames(1);
        return o;
    }
    // The name must be that of an existing child, since the result of Find is used unchecked.
    static GenericButton* ButtonOf(GameObject& root, const char* name) {
        return root.transform().Find(name)->gameObject().GetComponent<GenericButton>();
    }
};

TEST_F(DialogTemplatesTest, TheEndOfLevelDialogCountsTheScoreThenOffersItsButtons) {
    GameObject* root = Make("EndLevelDialog");
    auto* d = root->GetComponent<EndLevelDialogController>();
    ASSERT_NE(d, nullptr);
    d->Show(true, false);
    d->StartCounting(120, 0, 120);
    Seconds(1.5f);
    // After 75 frames of 0.02 s the count is still running and the button must stay hidden; 80
    // more bring it to 3.1 s, by when it has to be done.
    EXPECT_FALSE(root->transform().Find("ContinueButton")->gameObject().activeSelf());
    Seconds(1.6f);
    EXPECT_TRUE(d->isCountingDone);
    EXPECT_EQ(root->transform().Find("TotalScore")->gameObject().GetComponent<platform::StyledText>()->text, "120");
    for (const char* b : {"ContinueButton", "RestartButton", "HomeButton"})
        EXPECT_TRUE(root->transform().Find(b)->gameObject().activeSelf()) << b;
    // Handed straight to the dialog, with no pointer involved. The fixture cleared nextSceneName,
    // so the name found there comes from this click.
    d->HandleButtonClick(*ButtonOf(*root, "ContinueButton"));
    EXPECT_EQ(LoadingScreenController::nextSceneName, "LevelSelectScene");
}

TEST_F(DialogTemplatesTest, TheLostLevelDialogShowsItsMessage) {
    GameObject* root = Make("LostLevelDialog");
    auto* d = root->GetComponent<LostLevelDialogController>();
    ASSERT_NE(d, nullptr);
    d->Show(true, false, "Out of shields");
    // The text passed to Show has to end up in the template's own text object.
    EXPECT_EQ(root->transform().Find("ExplanationText")->gameObject().GetComponent<platform::StyledText>()->text,
              "Out of shields");
    d->HandleButtonClick(*ButtonOf(*root, "QuitButton"));
    EXPECT_EQ(LoadingScreenController::nextSceneName, "TitleScene");
}

} // namespace
