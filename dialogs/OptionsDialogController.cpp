/*
 * Ties the options panel to the pause state, the audio managers and the level launcher. Start
 * notes the time scale and brings the toggles in line with the managers. Show(true) raises the
 * pause event and stops the clock, Show(false) undoes both through TriggerUnpause, and the base
 * then moves the panel. Clicks are told apart by the button's object name, and each known name
 * except RestartButton closes the dialog.
 */
#include "dialogs/OptionsDialogController.h"

#include "audio/MusicManager.h"
#include "audio/SoundFxManager.h"
#include "gameplay/GameEventManager.h"
#include "platform/Engine.h"
#include "platform/Fields.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/Transform.h"
#include "widgets/ButtonController.h"
#include "widgets/GenericButton.h"
#include "widgets/LevelLauncher.h"
#include "widgets/ToggleButton.h"

using namespace platform;

void OptionsDialogController::Reflect(TypeBuilder<OptionsDialogController>& b) {
    b.Field<&OptionsDialogController::mSoundToggle>();
    b.Field<&OptionsDialogController::mMusicToggle>();
    b.Field<&OptionsDialogController::mTurnOnMusicButton>();
    b.Field<&OptionsDialogController::mTurnOffMusicButton>();
    b.Field<&OptionsDialogController::mBgrParticleAnimationButton>();
    b.Message<&OptionsDialogController::TriggerUnpause>("TriggerUnpause");
}

// Keeps a field that is already set and otherwise looks for the named child, so a toggle missed in
// Awake is sought again at the next use. Callers must expect null.
ToggleButton* OptionsDialogController::Toggle(Ref<ToggleButton>& field, const char* childName) {
    if (!field)
        if (Transform* t = transform().Find(childName)) field = t->gameObject().GetComponent<ToggleButton>();
    return field.Get();
}

void OptionsDialogController::Awake() {
    Toggle(mSoundToggle, "SoundToggle");
    Toggle(mMusicToggle, "MusicToggle");
    GenericDialogController::Awake();
}

void OptionsDialogController::Start() {
    // TriggerUnpause puts this value back, so it has to be read while the clock is running: a 0
    // recorded here would leave the game standing after closing.
    mOriginalTimeScale = Time::timeScale();
    Log::Info("OptionsDialogController Start");
    MusicManager* music = MusicManager::GetInstance();
    // Without a music manager its static flag decides; without a sound manager the sound counts as
    // on.
    TurnOnMusic(music ? music->IsOn() : MusicManager::mIsOn);
    SoundFxManager* sfx = SoundFxManager::GetInstance();
    TurnOnSound(sfx ? sfx->IsOn() : true);
    ActivateButtonController();
    // Puts the panel away, possibly switching the object off, so the toggles and the navigator are
    // set up before it.
    GenericDialogController::Start();
}

void OptionsDialogController::TurnOnMusic(bool on) {
    if (ToggleButton* t = Toggle(mMusicToggle, "MusicToggle")) t->SetIsOn(on);
    if (MusicManager* music = MusicManager::GetInstance()) music->TurnOn(on, true);
}

void OptionsDialogController::TurnOnSound(bool on) {
    if (ToggleButton* t = Toggle(mSoundToggle, "SoundToggle")) t->SetIsOn(on);
    if (SoundFxManager* sfx = SoundFxManager::GetInstance()) sfx->TurnOn(on);
}

void OptionsDialogController::TriggerUnpause() {
    Log::Info("OptionsDialogController TriggerUnpause");
    // The clock comes first, so listeners to the unpause event already find the restored time
    // scale.
    Time::SetTimeScale(mOriginalTimeScale);
    GameEventManager::TriggerGameUnpause();
}

void OptionsDialogController::Show(bool shouldShow) {
    Log::Info("OptionsDialogController Show ", shouldShow ? "True" : "False");
    GenericButton* active = activeButton.Get();
    if (active) Log::Info("OptionsDialogController activeButton=", active->gameObject().name);
    if (shouldShow) {
        if (SoundFxManager* sfx = SoundFxManager::GetInstance()) sfx->Play(sfx->popupOpenSound);
        GameEventManager::TriggerGamePause();
        if (active) active->Unhighlight();
        // The base's sliding tweens ignore the time scale and still run at 0.
        Time::SetTimeScale(0);
    } else {
        // Despite its name this holds the moment of the click, not a span of time.
        GameEventManager::timeSinceLastClick = Time::time();
        TriggerUnpause();
    }
    if (ButtonController* nav = buttonController.Get()) {
        // Clearing every highlight first leaves at most the remembered button lit, and that only
        // when showing.
        nav->UnhighlightAll();
        if (shouldShow && active) nav->SetActiveButton(active);
    }
    // The qualification matters: a plain two-argument call would reach the override, which calls
    // this method again without end.
    GenericDialogController::Show(shouldShow, true);
    SetDialogVisibleFlags(shouldShow);
    // A separate flag from the dialogs' shared record; the base does not set it.
    GameEventManager::dialogIsVisible = shouldShow;
    isDialogVisible = shouldShow;
    isVisible = shouldShow;
    // Slid out of view the dialog stays active: its navigator must not take the level's keys.
    if (ButtonController* nav = GetComponent<ButtonController>()) nav->SetEnabled(shouldShow);
}

void OptionsDialogController::HandleButtonPreClick(GenericButton&) {
    Log::Info("OptionsDialogController::HandleButtonPreClick");
    GameEventManager::timeSinceLastClick = Time::time();
    // Raises the event only. The time scale is restored by TriggerUnpause when Show(false) runs.
    GameEventManager::TriggerGameUnpause();
}

void OptionsDialogController::HandleButtonClick(GenericButton& button) {
    const std::string name = button.gameObject().name;
    Log::Info("OptionsDialogController::HandleButtonClick ", name);
    ScreenController* screen = Engine::Current().FindObjectOfType<ScreenController>();
    SoundFxManager* sfx = SoundFxManager::GetInstance();
    auto click = [sfx] {
        if (sfx) sfx->Play(sfx->buttonClickSound);
    };
    if (name == "CloseButton") {
        click();
        Show(false);
    } else if (name == "QuitButton") {
        if (screen) screen->ShowInterstitial();
        click();
        LevelLauncher::GoTo("TitleScene");
        // The time scale and the shared record are global, so closing resets them even though
        // another scene has been asked for.
        Show(false);
    } else if (name == "TurnOffSoundButton" || name == "TurnOnSoundButton") {
        click();
        // The comparison is the new state: TurnOffSoundButton gives false.
        TurnOnSound(name == "TurnOnSoundButton");
        Show(false);
    } else if (name == "TurnOffMusicButton" || name == "TurnOnMusicButton") {
        click();
        TurnOnMusic(name == "TurnOnMusicButton");
        Show(false);
    } else if (name == "HelpButton") {
        // The screen under the dialog knows which tutorial page tells how to play.
        click();
        // Closing comes before the message: it clears the visibility flags, and done afterwards it
        // would wipe those of a dialog shown in answer.
        Show(false);
        Engine::Current().SendMessageToAll("ShowHelpTutorial");
    } else if (name == "RestartButton") {
        if (screen) screen->ShowInterstitial();
        click();
        LevelLauncher::GoTo(Engine::Current().CurrentSceneName());
    }
}
