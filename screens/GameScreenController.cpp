/*
 * Runs the level's screen: it opens dialogs, pauses time and turns game events into result
 * screens. Awake subscribes to the static events of GameEventManager and adds this object to those
 * whose start is awaited; Start finds the objects it needs and reports itself, and when the wait
 * is over AllObjectsStarted triggers the game start. Win and loss events schedule the result
 * dialogs through Invoke. Pause and Unpause set the global time scale to 0 and 1, with isPaused as
 * the record. The event handlers are dropped when the component is disabled and restored when it
 * is enabled.
 */
#include "screens/GameScreenController.h"

#include <chrono>
#include <random>

#include "audio/MusicManager.h"
#include "audio/SoundFxManager.h"
#include "dialogs/EndLevelDialogController.h"
#include "dialogs/GenericDialogController.h"
#include "dialogs/LostLevelDialogController.h"
#include "dialogs/OptionsDialogController.h"
#include "dialogs/TutorialDialogsController.h"
#include "dialogs/YesNoDialogController.h"
#include "gameplay/GameEventManager.h"
#include "gameplay/ZARGameController.h"
#include "platform/Engine.h"
#include "platform/Fields.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/SceneData.h"
#include "platform/Time.h"
#include "platform/Transform.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/services/Application.h"
#include "progress/LevelManager.h"
#include "progress/Util.h"
#include "screens/LoadingScreenController.h"
#include "widgets/GenericButton.h"

using namespace platform;

// Static, so losses add up across the levels of one run; nothing in this class resets it.
int32_t GameScreenController::mNumberOfLoses = 0;

namespace {
// Bound to no screen: a later scene's barrier must not reach a screen that is gone. It answers once: a
// report after the barrier (the top bar lays itself out again on every resize) must not restart play
// behind the options or after the game is over.
void AllObjectsStarted(GameObject*) {
    // Unsubscribed ahead of the trigger, so a report made while the game start is being handled
    // does not come back in here.
    GameEventManager::MonoAllObjectWaitingHadBeenStarted.Unsubscribe(MonoStartedEvent::Free<&AllObjectsStarted>());
    GameEventManager::TriggerGameStart();
}
// The tune comes from a generator of its own: a draw from the game's would shift every roll of a
// level played from a seed (enemies, drops), and the music is no part of play.
int PickTune(int tunes) {
    // Static, so it is seeded from the clock once and later levels go on with the same sequence.
    static std::minstd_rand pick(static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count()));
    // The distribution includes both ends, hence tunes - 1; the caller must pass at least 1.
    return std::uniform_int_distribution<int>(0, tunes - 1)(pick);
}
} // namespace

// Invoke finds its target by name, so ShowGameWinScreen and ShowGameLostScreen must stay
// registered under the same strings that GameOverWin and GameOverLost pass.
void GameScreenController::Reflect(TypeBuilder<GameScreenController>& b) {
    b.Field<&GameScreenController::endLevelDialogName>();
    b.Field<&GameScreenController::lostLevelDialogName>();
    b.Field<&GameScreenController::endLevelDialogTemplate>();
    b.Field<&GameScreenController::lostLevelDialogTemplate>();
    b.Field<&GameScreenController::lostScreenDelay>();
    b.Field<&GameScreenController::helpTutorialSection>();
    b.Message<&GameScreenController::Pause>("Pause");
    b.Message<&GameScreenController::Unpause>("Unpause");
    b.Message<&GameScreenController::ShowTutorial>("ShowTutorial");
    b.Message<&GameScreenController::ShowOneTimeOnlyTutorial>("ShowOneTimeOnlyTutorial");
    b.Message<&GameScreenController::ShowGameWinScreen>("ShowGameWinScreen");
    b.Message<&GameScreenController::ShowGameLostScreen>("ShowGameLostScreen");
    b.Message<&GameScreenController::HideKeypadButtons>("HideKeypadButtons");
    b.Message<&GameScreenController::YesNoDialogClosed>("YesNoDialogClosed");
    b.Message<&GameScreenController::OnExitButtonClicked>("OnExitButtonClicked");
    b.Message<&GameScreenController::OnGameWinScreenClosed>("OnGameWinScreenClosed");
    b.Message<&GameScreenController::QuitCalledFromOptionDialog>("QuitCalledFromOptionDialog");
    b.Message<&GameScreenController::ShowHelpTutorial>("ShowHelpTutorial");
}

// Fills only the references that are still empty, so Awake and Start can both call it; the second
// call picks up dialogs that could not be found at the first.
void GameScreenController::FindDialogs() {
    Engine& e = Engine::Current();
    if (!tutorialDialogController) tutorialDialogController = e.FindObjectOfType<TutorialDialogsController>();
    if (!optionsDialogController) optionsDialogController = e.FindObjectOfType<OptionsDialogController>();
    if (!endLevelDialogController) endLevelDialogController = e.FindObjectOfType<EndLevelDialogController>();
    if (!lostLevelDialogController) lostLevelDialogController = e.FindObjectOfType<LostLevelDialogController>();
}

// Makes the result dialogs the scene does not already have. It has to follow FindDialogs, since a
// field still empty here is taken to mean that there is no such dialog, and a second one would be
// made.
void GameScreenController::MakeMissingDialogs() {
    auto make = []<class D>(Ref<D>& field, const TemplateRef& from, const std::string& name) {
        // An unset template is a valid setup and is passed over without a message.
        if (field || !from.IsSet()) return;
        const Template* t = from.Get();
        if (!t) return; // logged by the load
        GameObject* o = Engine::Current().Instantiate(*t);
        o->name = name;
        field = o->GetComponent<D>();
        if (!field) Log::Warning("GameScreenController: template ", from.Name(), " holds no dialog of its kind");
    };
    make(endLevelDialogController, endLevelDialogTemplate, endLevelDialogName);
    make(lostLevelDialogController, lostLevelDialogTemplate, lostLevelDialogName);
}

void GameScreenController::Awake() {
    // Joined in Awake, ahead of the report in Start, so the wait cannot end before this screen has
    // found its objects.
    GameEventManager::AddMonoObjectStartedToWaitFor(&gameObject());
    const auto allStarted = MonoStartedEvent::Free<&AllObjectsStarted>();
    // The static event may still hold this free function from an earlier level whose wait never
    // ended; removing it first keeps a single subscription.
    GameEventManager::MonoAllObjectWaitingHadBeenStarted.Unsubscribe(allStarted);
    GameEventManager::MonoAllObjectWaitingHadBeenStarted.Subscribe(allStarted);
    FindDialogs();
    MakeMissingDialogs();
    AttachHandlers();
}

// Detaches first, so a repeated call still leaves one binding per event and a handler does not run
// twice.
void GameScreenController::AttachHandlers() {
    DetachHandlers();
    GameEventManager::GameStart.Subscribe(GameEvent::Bind<&GameScreenController::GameStart>(this));
    GameEventManager::GamePause.Subscribe(GameEvent::Bind<&GameScreenController::GamePause>(this));
    GameEventManager::GameUnpause.Subscribe(GameEvent::Bind<&GameScreenController::GameUnpause>(this));
    GameEventManager::GameOverWin.Subscribe(GameEvent::Bind<&GameScreenController::GameOverWin>(this));
    GameEventManager::GameOverLost.Subscribe(GameEvent::Bind<&GameScreenController::GameOverLost>(this));
    GameEventManager::BossDefeat.Subscribe(GameEvent::Bind<&GameScreenController::BossDefeat>(this));
    GameEventManager::GameInitialize.Subscribe(GameEvent::Bind<&GameScreenController::GameInitialize>(this));
    GameEventManager::MonoStarted.Subscribe(MonoStartedEvent::Bind<&GameScreenController::OnMonoStartedEvent>(this));
    handlersAttached = true;
}

// Must name the same events and methods as AttachHandlers. The bindings hold a plain pointer to
// this object, so one left behind could be called after the object is gone.
void GameScreenController::DetachHandlers() {
    GameEventManager::GameStart.Unsubscribe(GameEvent::Bind<&GameScreenController::GameStart>(this));
    GameEventManager::GamePause.Unsubscribe(GameEvent::Bind<&GameScreenController::GamePause>(this));
    GameEventManager::GameUnpause.Unsubscribe(GameEvent::Bind<&GameScreenController::GameUnpause>(this));
    GameEventManager::GameOverWin.Unsubscribe(GameEvent::Bind<&GameScreenController::GameOverWin>(this));
    GameEventManager::GameOverLost.Unsubscribe(GameEvent::Bind<&GameScreenController::GameOverLost>(this));
    GameEventManager::BossDefeat.Unsubscribe(GameEvent::Bind<&GameScreenController::BossDefeat>(this));
    GameEventManager::GameInitialize.Unsubscribe(GameEvent::Bind<&GameScreenController::GameInitialize>(this));
    GameEventManager::MonoStarted.Unsubscribe(MonoStartedEvent::Bind<&GameScreenController::OnMonoStartedEvent>(this));
    handlersAttached = false;
}

void GameScreenController::OnEnable() {
    ScreenController::OnEnable();
    // Switched off by the unpause button and on again by Pause: the handlers come back with it.
    if (!handlersAttached) AttachHandlers();
}

// While switched off, the screen hears no game events; a direct call to Pause still works and
// enables it again.
void GameScreenController::OnDisable() {
    ScreenController::OnDisable();
    DetachHandlers();
}

// The call names no listener, so it is not limited to this screen's own handlers: other
// subscribers must not count on their subscriptions outliving this object.
void GameScreenController::OnDestroy() { GameEventManager::RemoveAllDelegates(); }

void GameScreenController::Start() {
    Application::SetTargetFrameRate(LevelManager::targetFrameRate);
    Engine& e = Engine::Current();
    yesNoDialogController = e.FindObjectOfType<YesNoDialogController>();
    if (YesNoDialogController* yn = yesNoDialogController.Get()) yn->SlideToHide();
    // Added to the camera's present size, so a second run on the same camera would widen the view
    // again.
    if (Util::isTV())
        if (Camera* cam = Camera::main()) cam->orthographicSize += kTvCameraGrowth;
    if (MusicManager* music = MusicManager::GetInstance()) music->StopMusic();
    Log::Info("Input.touchCount=", Input::touchCount());
    Log::Info("levelNo=", LevelManager::levelNo);
    FindDialogs();
    HideOptionsDialog();
    gameOverScreen = e.Find("GameOverScreen");
    e.Find("GameOverText");
    pausedText = e.Find("PausedText");
    unpauseButton = e.Find("UnpauseButton");
    if (GameObject* u = unpauseButton.Get()) u->SetActive(false);
    // Reported only after the lookups above: this may be the last report awaited, and the game
    // start it sets off calls Unpause, which uses pausedText and unpauseButton.
    GameEventManager::TriggerMonoStartedEvent(&gameObject());
    SetEnabled(true);
    if (MusicManager* music = MusicManager::GetInstance()) {
        const int tunes = static_cast<int>(music->levelMusic.size());
        // No level tunes: nothing to pick from, and no index to log past the end of the list.
        if (tunes > 0) {
            const int musicIndex = PickTune(tunes);
            Log::Info("musicIndex=", musicIndex);
            music->SwapMusic(music->levelMusic[static_cast<size_t>(musicIndex)]);
        } else {
            Log::Info("musicIndex=none (no level music)");
        }
    }
    SetupAds();
    HideBannerAd();
}

void GameScreenController::HideOptionsDialog() {
    if (OptionsDialogController* o = optionsDialogController.Get()) o->Show(false);
}

void GameScreenController::Pause() {
    Log::Info("GameScreenController::Pause");
    // Pauses do not stack: the pause event, a lost focus and a tutorial may each ask for one, and
    // a single Unpause ends them all.
    if (isPaused) return;
    // Enabling brings the event handlers back through OnEnable, so that a later GameUnpause
    // reaches this screen.
    SetEnabled(true);
    isPaused = true;
    Time::SetTimeScale(0);
}

// Does not test isPaused, unlike Pause: the game start and the result screens call it to force
// time to run and to clear the pause display, whatever came before.
void GameScreenController::Unpause() {
    if (GameObject* u = unpauseButton.Get()) u->SetActive(false);
    if (GameObject* p = pausedText.Get()) p->SetActive(false);
    isPaused = false;
    Time::SetTimeScale(1);
}

void GameScreenController::OnUnpauseButtonClicked() {
    Unpause();
    // Disabling runs OnDisable and so drops the event handlers; outside of play the screen stays
    // enabled, since the result events still have to reach it.
    if (GameEventManager::state == GameEventManager::GameStatePlaying) SetEnabled(false);
}

// A dialog that does not exist counts as not visible.
bool GameScreenController::ResultDialogVisible() const {
    const GenericDialogController* end = endLevelDialogController.Get();
    const GenericDialogController* lost = lostLevelDialogController.Get();
    return (end && end->IsVisible()) || (lost && lost->IsVisible());
}

// F1 and F2 pause and unpause directly. After them a back key acts on one thing only, tried in
// order: the tutorial, then the options, which it opens or closes.
void GameScreenController::Update() {
    if (Input::GetKeyDown(KeyCode::F1)) Pause();
    else if (Input::GetKeyDown(KeyCode::F2)) Unpause();

    if (!Input::GetKeyDown(KeyCode::Escape) && !Input::GetKeyDown(KeyCode::Menu) && !Input::GetKeyDown(KeyCode::Home) &&
        !Input::GetKeyDown(KeyCode::JoystickButton1))
        return;
    if (TutorialDialogsController* t = tutorialDialogController.Get()) {
        // The tutorial may have taken this Escape itself, earlier in the frame.
        if (t->IsVisible() || t->hiddenFrame == Time::frameCount()) {
            if (t->IsVisible()) t->Hide();
            // The tutorial uses up the key press; going on would open the options with the same
            // press.
            return;
        }
    }
    OptionsDialogController* options = optionsDialogController.Get();
    if (!options) return;
    // After a win or under a result dialog the back key does nothing, so the options cannot cover
    // the result and closing them cannot restart play.
    if (GameEventManager::state == GameEventManager::GameStateGameOverWin) return;
    if (ResultDialogVisible()) return;
    if (options->IsVisible()) {
        GameEventManager::timeSinceLastClick = Time::time();
        // Raised as an event instead of a direct Unpause, so the other listeners resume too; this
        // screen answers it through GameUnpause.
        GameEventManager::TriggerGameUnpause();
        options->Show(false);
    } else {
        if (SoundFxManager* sfx = SoundFxManager::GetInstance()) sfx->Play(sfx->popupOpenSound);
        options->Show(true);
    }
}

// Going to the background is handled as a lost focus. The return does nothing, which leaves the
// game paused until the player resumes it.
void GameScreenController::OnApplicationPause(bool paused) {
    if (paused) OnApplicationFocus(false);
}

// Leaving the window (focus, background) pauses behind the options, so only the player resumes.
void GameScreenController::OnApplicationFocus(bool focused) {
    // Tested before any of the references are used, since the notice can arrive when the object is
    // already destroyed.
    if (focused || IsDestroyed()) return;
    if (GameEventManager::state == GameEventManager::GameStateGameOverWin || ResultDialogVisible()) return;
    OptionsDialogController* options = optionsDialogController.Get();
    TutorialDialogsController* tutorial = tutorialDialogController.Get();
    if (tutorial && tutorial->IsVisible()) return; // already paused, waiting for the player
    Log::Info("GameScreenController: focus lost, pausing");
    // Showing the options takes the place of a direct Pause; only a scene without that dialog
    // calls Pause itself.
    if (options && !options->IsVisible()) options->Show(true);
    else if (!options) Pause();
}

// Chooses by the name of the button's object, so renaming a button in the scene cuts it off from
// its action here. An unknown name is only logged.
void GameScreenController::HandleButtonClick(GenericButton& button) {
    const std::string name = button.gameObject().name;
    if (name == "BackButton" || name == "ContinueButton") {
        LoadingScreenController::GoTo("TitleScene");
    } else if (name == "ContinueLevelButton") {
        // Raised before WaveCleared, so the game controller already sees the next level's number:
        // after level 3 it runs with 4.
        LevelManager::levelNo += 1;
        if (ZAR::ZARGameController* gc = Engine::Current().FindObjectOfType<ZAR::ZARGameController>()) gc->WaveCleared();
        else Log::Warning("GameScreenController: no game controller to continue");
    } else if (name == "OptionsButton") {
        if (GameObject* o = Engine::Current().Find("OptionsDialog"))
            if (auto* options = o->GetComponent<OptionsDialogController>()) options->Show(true);
    } else if (name == "UnpauseButton") {
        OnUnpauseButtonClicked();
    } else if (name == "HelpButton") {
        ShowHelpTutorial();
    }
    Log::Info("GamsScreenController::HandleButtonClick ", name);
}

// Receives no answer, so closing the dialog by this message returns to the title whichever button
// was used.
void GameScreenController::YesNoDialogClosed() { LoadingScreenController::GoTo("TitleScene"); }

void GameScreenController::OnExitButtonClicked() {
    Log::Info("OnExitButtonClicked");
    Util::CustomApplicationQuit();
}

void GameScreenController::OnAdColonyVideoFinished(bool) { Log::Info("On Video Finished"); }

// Cancelling first leaves one ad pending: a loss soon after a boss defeat replaces the boss's
// delay with its own instead of adding a second ad.
void GameScreenController::RescheduleInterstitial(float seconds) {
    CancelInvoke("ShowInterstitial");
    Invoke("ShowInterstitial", seconds);
}

// Reached through Invoke from GameOverWin. It restores the time scale and hides the options first,
// so the result does not open in a paused game or beneath another dialog.
void GameScreenController::ShowGameWinScreen() {
    Unpause();
    HideOptionsDialog();
    // One listener however many wins; it goes with this screen's object.
    const auto closed = EndLevelDialogControllerEvent::Bind<&GameScreenController::OnGameWinScreenClosed>(this);
    EndLevelDialogController::UnsubscribeDialogClosed(closed);
    EndLevelDialogController::SubscribeDialogClosed(*this, closed);
    if (EndLevelDialogController* end = endLevelDialogController.Get()) {
        end->Show(true, false);
        // The dialog shows its buttons once the total has been counted up.
        const auto* gc = Engine::Current().FindObjectOfType<ZAR::ZARGameController>();
        // Without a game controller the count still runs, with a total of 0, because the dialog's
        // buttons wait for its end.
        const int score = gc ? gc->score : 0;
        end->StartCounting(score, 0, score);
    } else {
        Log::Warning("GameScreenController::ShowGameWinScreen: no end-of-level dialog");
    }
    if (GameObject* p = pausedText.Get()) p->SetActive(false);
    // levelNo still names the level just won, as the continue button raises it only later. The
    // level is marked even when there is no dialog to show.
    LevelManager::SetBeaten(LevelManager::levelNo);
    Log::Info("positioning gameOverScreen", gameOverScreen.Get() ? gameOverScreen.Get()->name : std::string("null"));
    RescheduleInterstitial(kAdAfterWinDelay);
}

// Reached through Invoke from GameOverLost, and by message. As with a win, time is set running and
// the options are hidden before the dialog opens.
void GameScreenController::ShowGameLostScreen() {
    Log::Info("GameScreenController::ShowGameLostScreen");
    Unpause();
    HideOptionsDialog();
    if (LostLevelDialogController* lost = lostLevelDialogController.Get()) lost->Show(true, false);
    else Log::Warning("GameScreenController::ShowGameLostScreen: no lost-level dialog");
    Log::Info("positioning gameOverScreen", gameOverScreen.Get() ? gameOverScreen.Get()->name : std::string("null"));
    ++mNumberOfLoses;
    ShowInterstitial();
}

void GameScreenController::ShowTutorial(std::string sectionName) {
    // Stored for both ways of showing, so a section opened from the help button also counts as
    // seen for ShowOneTimeOnlyTutorial.
    Preferences::SetInt(TutorialKey(sectionName), 1);
    if (TutorialDialogsController* t = tutorialDialogController.Get()) {
        t->Show(true, false, sectionName);
        // Pauses only when there is a dialog: without one, nothing would be on screen for the
        // player to close.
        Pause();
    }
}

void GameScreenController::ShowOneTimeOnlyTutorial(std::string sectionName) {
    // A section never shown has no key and reads as 0.
    if (Preferences::GetInt(TutorialKey(sectionName), 0) != 0) return;
    ShowTutorial(sectionName);
}

void GameScreenController::ShowHelpTutorial() {
    // From the HUD or from inside the options: the tutorial takes the pause over.
    if (OptionsDialogController* o = optionsDialogController.Get(); o && o->IsVisible()) o->Show(false);
    // Comes after the options are hidden, so that the Pause in ShowTutorial has the last word on
    // the time scale even if hiding them resumes play.
    ShowTutorial(helpTutorialSection);
}

void GameScreenController::HideKeypadButtons() {
    if (GameObject* k = Engine::Current().Find("KeypadButtons")) k->SetActive(false);
}

void GameScreenController::GameStart() {
    // The time scale belongs to the engine, not to the scene, so a pause left over from before
    // would hold the new level still.
    Unpause();
    if (GameObject* p = pausedText.Get()) p->SetActive(false);
}

void GameScreenController::GamePause() {
    Log::Info("GameScreenController::Pause");
    Pause();
}

void GameScreenController::GameUnpause() {
    Log::Info("GameScreenController::Unpause");
    Unpause();
}

// Clears the play controls at once and leaves the dialog for kWinDialogDelay seconds later. In
// between, the back key and a lost focus open no options as long as the state is
// GameStateGameOverWin.
void GameScreenController::GameOverWin() {
    HideKeypadButtons();
    HideOptionsDialog();
    Invoke("ShowGameWinScreen", kWinDialogDelay);
}

void GameScreenController::GameOverLost() {
    Log::Info("GameScreenCOntroller::GameOverLost");
    RescheduleInterstitial(kAdAfterLossDelay);
    // A negative lostScreenDelay schedules no lost screen from here; 0 still goes through Invoke.
    if (lostScreenDelay >= 0) Invoke("ShowGameLostScreen", lostScreenDelay);
}

void GameScreenController::BossDefeat() { RescheduleInterstitial(kAdAfterBossDelay); }

// Only logs which object reported; the step that follows the last report is in AllObjectsStarted.
void GameScreenController::OnMonoStartedEvent(GameObject* obj) {
    Log::Info("onMonoStartedEvent ", obj ? obj->name : std::string("null"));
}
