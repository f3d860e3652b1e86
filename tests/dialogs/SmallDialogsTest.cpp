// The lost-level and level-locked dialogs: their texts and where their buttons lead.
#include "DialogFixture.h"
#include "dialogs/CantPlayLevelDialogController.h"
#include "dialogs/LostLevelDialogController.h"
#include "platform/render/StyledText.h"

namespace {

using platform::GameObject;

class SmallDialogsTest : public DialogFixture {};

TEST_F(SmallDialogsTest, TheLockedDialogShowsTheTextItIsSent) {
    GameObject* root = engine.CreateObject("CantPlayLevelDialog");
    auto* text = engine.CreateObject("Text", &root->transform())->AddComponent<platform::StyledText>();
    // Added after its "Text" child, which it needs for the message that follows.
    auto* d = root->AddComponent<CantPlayLevelDialogController>();
    Frames(1);
    EXPECT_FALSE(root->activeSelf());
    root->SetActive(true); // how a level button reaches it: hidden objects take no messages
    // The message finds its method by name. It sets the text and also shows the dialog, so the
    // sender needs no separate Show call.
    root->SendMessage("ShowText", std::string("Need 5 carrots to unlock."));
    EXPECT_TRUE(root->activeSelf());
    EXPECT_TRUE(d->IsVisible());
    // The flag belongs to the generic dialog, so a locked-level dialog is recorded like the
    // others.
    EXPECT_TRUE(GenericDialogController::isDialogVisible);
    EXPECT_EQ(text->text, "Need 5 carrots to unlock.");
}

TEST_F(SmallDialogsTest, TheLostDialogRestartsOrQuitsThroughTheLoadingScreen) {
    GameObject* root = engine.CreateObject("LostLevelDialog");
    auto* text = engine.CreateObject("ExplanationText", &root->transform())->AddComponent<platform::StyledText>();
    GenericButton* restart = AddButton(*root, "RestartButton");
    GenericButton* quit = AddButton(*root, "QuitButton");
    auto* d = root->AddComponent<LostLevelDialogController>();
    Frames(1);
    // The third argument goes into the child "ExplanationText".
    d->Show(true, false, "Out of shields");
    EXPECT_EQ(text->text, "Out of shields");
    d->Show(true, false); // the two-argument show leaves the text
    EXPECT_EQ(text->text, "Out of shields");
    // Restart leads to the scene that is already running, by way of the loading screen.
    d->HandleButtonClick(*restart);
    EXPECT_EQ(LoadingScreenController::nextSceneName, engine.CurrentSceneName());
    // Overwrites the name that the restart left, so one dialog can serve for both clicks.
    d->HandleButtonClick(*quit);
    EXPECT_EQ(LoadingScreenController::nextSceneName, "TitleScene");
}

} // namespace
