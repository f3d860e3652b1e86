// The options and tutorial dialogs of the game screen, and the title's promotion popup.
#include <string>
#include <vector>

#include "DialogFixture.h"
#include "audio/SoundFxManager.h"
#include "dialogs/MotionToggleButton.h"
#include "dialogs/OptionsDialogController.h"
#include "dialogs/PromoPopupController.h"
#include "dialogs/TutorialDialogsController.h"
#include "gameplay/GameEventManager.h"
#include "gameplay/MotionComfort.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Preferences.h"
#include "platform/Time.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/services/Application.h"
#include "widgets/ButtonController.h"
#include "widgets/GenericButton.h"
#include "widgets/LevelLauncher.h"
#include "widgets/ToggleButton.h"

using namespace platform;

namespace {

// Kept at file scope because the events and the level hook take plain functions, which cannot
// reach the fixture.
std::vector<std::string> events;
std::vector<std::string> hops;
void OnPause() { events.push_back("pause"); }
void OnUnpause() { events.push_back("unpause"); }
void RecordHop(const std::string& scene) { hops.push_back(scene); }

// The dialog fixture with the game's pause events recorded, level hops and links caught.
class GameDialogsTest : public DialogFixture {
protected:
    // All that is set here except the two lists is static state of the game, so the destructor
    // puts it back for the tests that follow.
    GameDialogsTest() {
        GameEventManager::ResetForTests();
        GameEventManager::dialogIsVisible = false;
        GameEventManager::GamePause.Subscribe(GameEvent::Free<&OnPause>());
        GameEventManager::GameUnpause.Subscribe(GameEvent::Free<&OnUnpause>());
        events.clear();
        hops.clear();
        // Level changes go through this hook, so a test reads the scene's name instead of leaving
        // the scene.
        LevelLauncher::goTo = &RecordHop;
        // Reports success without starting a browser; the opened links are then read from
        // Application.
        Application::SetUrlLauncher([](const std::string&) { return true; });
        Application::ClearOpenedUrls();
        Time::SetTimeScale(1);
    }
    ~GameDialogsTest() override {
        GameEventManager::ResetForTests();
        LevelLauncher::goTo = nullptr;
        Application::SetUrlLauncher(nullptr);
        // Tests that end with the options open leave the time scale at 0.
        Time::SetTimeScale(1);
    }

    GenericButton* MakeButton(Component* owner, const std::string& name) {
        GameObject* b = engine.CreateObject(name, &owner->transform());
        GenericButton* button = b->AddComponent<GenericButton>();
        // The owner comes as a plain Component, so the cast has to check its type at run time; an
        // owner that is no ScreenController gives the button a null controller.
        button->mController = static_cast<ScreenButtonHandler*>(dynamic_cast<ScreenController*>(owner));
        return button;
    }
    OptionsDialogController* MakeOptions() {
        GameObject* o = engine.CreateObject("OptionsDialog");
        o->AddComponent<SpriteRenderer>();
        // The toggles exist before the controller is added, so it can find them by name when it
        // starts.
        for (const char* t : {"SoundToggle", "MusicToggle"}) engine.CreateObject(t, &o->transform())->AddComponent<ToggleButton>();
        return o->AddComponent<OptionsDialogController>();
    }
    // Pages "Move", "Shoot", the shared "DialogBackground" and "CloseButton", each with "TV" and "NonTV".
    TutorialDialogsController* MakeTutorial() {
        GameObject* o = engine.CreateObject("TutorialDialogs");
        for (const char* p : {"Move", "Shoot", "DialogBackground", "CloseButton"}) {
            GameObject* page = engine.CreateObject(p, &o->transform());
            engine.CreateObject("TV", &page->transform());
            engine.CreateObject("NonTV", &page->transform());
        }
        // Added last, so that its start finds all four children and takes them as its pages.
        return o->AddComponent<TutorialDialogsController>();
    }
    // Reads the object's own switch and not its parents': "Move/NonTV" counts as active even while
    // the tutorial object is off.
    bool Active(Component* c, const std::string& path) { return c->transform().Find(path)->gameObject().activeSelf(); }
    void Key(KeyCode k) {
        input.QueueKey(k, true);
        engine.Step(kFrame);
        input.QueueKey(k, false);
        engine.Step(kFrame);
    }
};

TEST_F(GameDialogsTest, TheOptionsRestoreTheTimeScaleOfTheirFirstFrameAndRaiseThePauseEvents) {
    // The two scales differ on purpose: 0.5 holds during the first frame and 1 when the dialog
    // opens, so the value after closing tells which one was kept.
    Time::SetTimeScale(0.5f);
    OptionsDialogController* o = MakeOptions();
    Frames(1);
    Time::SetTimeScale(1);
    o->Show(true);
    EXPECT_EQ(Time::timeScale(), 0);
    EXPECT_TRUE(o->IsVisible());
    EXPECT_TRUE(GameEventManager::dialogIsVisible);
    o->Show(false);
    EXPECT_EQ(Time::timeScale(), 0.5f) << "the scale before its first frame, not the one when it opened";
    EXPECT_FALSE(GameEventManager::dialogIsVisible);
    EXPECT_EQ(events, (std::vector<std::string>{"pause", "unpause"}));
}

TEST_F(GameDialogsTest, TurningSoundOffStoresItShowsTheToggleOffAndClosesInOneClick) {
    // The click switches the sound manager, which the test reads back through GetInstance, so one
    // must be in the scene.
    engine.CreateObject("Sfx")->AddComponent<SoundFxManager>();
    OptionsDialogController* o = MakeOptions();
    GenericButton* off = MakeButton(o, "TurnOffSoundButton");
    Frames(1);
    o->Show(true);
    // No frame runs between the click and the checks: manager, stored text, toggle and dialog have
    // all changed when the call returns.
    o->HandleButtonClick(*off);
    EXPECT_FALSE(SoundFxManager::GetInstance()->IsOn());
    EXPECT_EQ(Preferences::GetString("soundIsOn", ""), "false");
    EXPECT_FALSE(o->mSoundToggle->IsOn());
    EXPECT_FALSE(o->IsVisible());
}

// The options' motion switch: it shows a stored strength without writing it, and switches the shake and
// the flashes off and back to their designed strength together.
TEST_F(GameDialogsTest, TheMotionToggleShowsTheStoredStrengthsAndSwitchesShakeAndFlashesTogether) {
    // Shake is at half and flash at nothing, and the toggle still reads on. A toggle that wrote
    // its state at start would change the 0.5.
    ZAR::MotionComfort::SetShake(0.5f);
    ZAR::MotionComfort::SetFlash(0);
    GameObject* o = engine.CreateObject("MotionToggle");
    for (const char* state : {"On", "Off"}) engine.CreateObject(state, &o->transform());
    auto* t = o->AddComponent<MotionToggleButton>();
    Frames(1);
    EXPECT_TRUE(t->IsOn());
    EXPECT_FLOAT_EQ(ZAR::MotionComfort::Shake(), 0.5f) << "shown, not stored";
    t->HandleKeyDownFromNonTouch();
    EXPECT_FALSE(t->IsOn());
    EXPECT_EQ(ZAR::MotionComfort::Shake(), 0);
    EXPECT_EQ(ZAR::MotionComfort::Flash(), 0);
    // Switching on again gives both the full 1; the earlier 0.5 is not remembered.
    t->HandleKeyDownFromNonTouch();
    EXPECT_EQ(ZAR::MotionComfort::Shake(), 1);
    EXPECT_EQ(ZAR::MotionComfort::Flash(), 1);
}

TEST_F(GameDialogsTest, TheOptionsNavigatorTakesKeysOnlyWhileTheDialogIsShown) {
    OptionsDialogController* o = MakeOptions();
    auto* nav = o->gameObject().AddComponent<ButtonController>();
    Frames(1);
    // The dialog was never shown, but this call alone must leave the navigator disabled.
    o->Show(false);
    EXPECT_FALSE(nav->enabled()) << "slid away but active: the level's Enter must not press its buttons";
    o->Show(true);
    EXPECT_TRUE(nav->enabled());
}

TEST_F(GameDialogsTest, RestartReloadsTheSceneThroughTheLoadingScreenWithoutClosingAndQuitGoesToTheTitle) {
    OptionsDialogController* o = MakeOptions();
    GenericButton* restart = MakeButton(o, "RestartButton");
    GenericButton* quit = MakeButton(o, "QuitButton");
    Frames(1);
    o->Show(true);
    // The dialog stays open and time stays stopped, so play does not run on while the scene is on
    // its way out.
    o->HandleButtonClick(*restart);
    EXPECT_EQ(hops, std::vector<std::string>{engine.CurrentSceneName()});
    EXPECT_TRUE(o->IsVisible());
    EXPECT_EQ(Time::timeScale(), 0);
    // Quit does close the dialog, unlike the restart above.
    o->HandleButtonClick(*quit);
    EXPECT_EQ(hops.back(), "TitleScene");
    EXPECT_FALSE(o->IsVisible());
}

TEST_F(GameDialogsTest, ATutorialPageShowsItselfAndTheSharedChildrenOnly) {
    TutorialDialogsController* t = MakeTutorial();
    Frames(1);
    // The whole tutorial switches itself off in its first frame; Show switches it on again with
    // the page named in its third argument.
    EXPECT_FALSE(t->gameObject().activeSelf());
    ASSERT_EQ(t->pages.size(), 4u);
    EXPECT_FALSE(Active(t, "Move/TV")) << "not a TV device";
    EXPECT_TRUE(Active(t, "Move/NonTV"));
    t->Show(true, false, "Shoot");
    EXPECT_TRUE(t->gameObject().activeSelf());
    EXPECT_FALSE(Active(t, "Move"));
    EXPECT_TRUE(Active(t, "Shoot"));
    EXPECT_TRUE(Active(t, "DialogBackground"));
    EXPECT_TRUE(Active(t, "CloseButton"));
    EXPECT_EQ(events, std::vector<std::string>{"pause"});
    // An unknown name is no error: the page shown before goes off and only the shared children
    // stay.
    t->Show(true, false, "NoSuchPage");
    EXPECT_FALSE(Active(t, "Shoot"));
    EXPECT_TRUE(Active(t, "DialogBackground"));
}

// Every way out but the options resumes play; Enter goes through the base's dismissal.
TEST_F(GameDialogsTest, EveryDismissalOfTheTutorialResumesPlay) {
    for (KeyCode key : {KeyCode::Escape, KeyCode::Return}) {
        TutorialDialogsController* t = MakeTutorial();
        Frames(1);
        // Drops whatever was recorded before, so the list holds just this round's pause and
        // unpause.
        events.clear();
        t->Show(true, false, "Move");
        Key(key);
        EXPECT_FALSE(t->gameObject().activeSelf()) << KeyName(key);
        EXPECT_EQ(events, (std::vector<std::string>{"pause", "unpause"})) << KeyName(key);
        EXPECT_FALSE(GameEventManager::dialogIsVisible);
        // The tutorial of this round must be gone before the next key, which is meant for the new
        // one alone.
        engine.Destroy(&t->gameObject());
        Frames(1);
    }
}

TEST_F(GameDialogsTest, TheFirstTapWithinASecondIsIgnoredAndEveryLaterTapCloses) {
    TutorialDialogsController* t = MakeTutorial();
    Frames(1);
    t->Show(true, false, "Move");
    // No frame runs between Show and the taps, so both fall within the first second: the first is
    // ignored, the second closes.
    t->OnMouseUp();
    EXPECT_TRUE(t->IsVisible());
    t->OnMouseUp();
    EXPECT_FALSE(t->IsVisible());
    t->Show(true, false, "Move");
    // This is the third tap in all, so it closes even though it is the first since the dialog was
    // shown again.
    t->OnMouseUp();
    EXPECT_FALSE(t->IsVisible()) << "the count is never reset";
}

TEST_F(GameDialogsTest, MovingOnToTheOptionsHandsThemThePause) {
    OptionsDialogController* o = MakeOptions();
    TutorialDialogsController* t = MakeTutorial();
    GenericButton* options = MakeButton(t, "OptionsButton");
    Frames(1);
    t->optionsDialog = &o->gameObject();
    t->Show(true, false, "Move");
    // Removes the tutorial's own pause, so the single entry below comes from the options opening.
    events.clear();
    t->HandleButtonClick(*options);
    EXPECT_FALSE(t->IsVisible());
    EXPECT_TRUE(o->IsVisible());
    EXPECT_EQ(events, std::vector<std::string>{"pause"}) << "no unpause from the tutorial";
    EXPECT_EQ(Time::timeScale(), 0);
}

TEST_F(GameDialogsTest, APromotionTapOpensTheLinkOnceAndSlidesDownAndTheCloseIconOnlySlides) {
    GameObject* popup = engine.CreateObject("PromoPopup");
    popup->transform().SetPosition({1, 3, 2});
    auto* p = popup->AddComponent<PromoPopupController>();
    GenericButton* close = MakeButton(p, "PromoCloseIcon");
    Frames(1);
    // The first frame moves the popup below the view and changes only y; x and z stay as set.
    EXPECT_EQ(popup->transform().position(), (Vec3{1, -50, 2}));
    popup->transform().SetPosition({1, 3, 2});
    p->SetPromoLink("https://example.com/game");
    p->OnMouseUp();
    EXPECT_EQ(Application::OpenedUrls(), std::vector<std::string>{"https://example.com/game"});
    // The cast drops a fraction of a frame, and the two extra frames make sure that the slide has
    // ended.
    engine.Run(static_cast<int>(4.2f / kFrame) + 2, kFrame);
    EXPECT_NEAR(popup->transform().position().y, -50, 1e-3f);

    // Lifted back into view, so that reaching -50 again proves that the close icon slides it too.
    popup->transform().SetPosition({1, 3, 2});
    p->HandleButtonClick(*close);
    engine.Run(static_cast<int>(4.2f / kFrame) + 2, kFrame);
    EXPECT_NEAR(popup->transform().position().y, -50, 1e-3f);
    EXPECT_EQ(Application::OpenedUrls().size(), 1u);
}

TEST_F(GameDialogsTest, APromotionLinkOutsideTheWebAndTheStoreIsNotOpened) {
    auto* p = engine.CreateObject("PromoPopup")->AddComponent<PromoPopupController>();
    Frames(1);
    // The first three links have a scheme that is refused, and the empty one has nothing to open.
    for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "intent://x#Intent;end", ""}) {
        p->SetPromoLink(url);
        p->OnMouseUp();
    }
    EXPECT_TRUE(Application::OpenedUrls().empty());
    p->SetPromoLink("market://details?id=com.example");
    p->OnMouseUp();
    // Exactly one, so the store link was opened and none of the four before it was.
    EXPECT_EQ(Application::OpenedUrls().size(), 1u);
}

} // namespace
