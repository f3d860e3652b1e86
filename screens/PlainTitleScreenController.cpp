/*
 * Runs a small title screen whose clicks and back key lead to the loading screen, the consent
 * dialog or a quit question. Awake makes the quit dialog from its template, AskToQuit shows it,
 * and the answer returns as the DialogClosed message, which quits or closes the dialog and gives
 * the focus back. IgnoresInput guards both the click and the back path.
 */
#include "screens/PlainTitleScreenController.h"

#include "ads/GDPRDialogController.h"
#include "audio/SoundFxManager.h"
#include "dialogs/YesNoDialogController.h"
#include "platform/Engine.h"
#include "platform/Fields.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/input/Input.h"
#include "progress/Util.h"
#include "screens/LoadingScreenController.h"
#include "widgets/ButtonController.h"
#include "widgets/GenericButton.h"

using namespace platform;

void PlainTitleScreenController::Reflect(TypeBuilder<PlainTitleScreenController>& b) {
    b.Field<&PlainTitleScreenController::quitDialogTemplate>();
    b.Field<&PlainTitleScreenController::playSceneName>();
    b.Field<&PlainTitleScreenController::dialogCloseSound>();
    b.Message<&PlainTitleScreenController::DialogClosed>("DialogClosed");
}

void PlainTitleScreenController::Awake() {
    ScreenController::Awake();
    if (const Template* t = quitDialogTemplate.Get()) {
        GameObject* o = Engine::Current().Instantiate(*t);
        quitDialog = o->GetComponent<YesNoDialogController>();
        // An instance without the controller leaves quitDialog empty, which AskToQuit treats like
        // a missing template.
        if (!quitDialog) Log::Error("PlainTitleScreenController: template ", quitDialogTemplate.Name(), " has no YesNoDialogController");
    } else {
        Log::Error("PlainTitleScreenController: no quit dialog template; Quit leaves at once");
    }
}

void PlainTitleScreenController::Start() {
    // A new screen starts with no dialog on record, whatever the last scene left.
    GenericDialogController::isDialogVisible = false;
    GenericDialogController::currentlyVisibleDialog = nullptr;
    ScreenController::Start();
    ActivateButtonController();
}

bool PlainTitleScreenController::IgnoresInput() const {
    // The consent dialog's instance counts as well as its visible flag, so input stays blocked for
    // as long as that pointer is set.
    return GenericDialogController::isDialogVisible || GDPRDialogController::isVisible || GDPRDialogController::instance;
}

void PlainTitleScreenController::Update() {
    // Back: Escape (a TV remote's or a phone's back button arrives as it) or the pad's B.
    const bool back = Input::GetKeyDown(KeyCode::Escape) || Input::GetKeyDown(KeyCode::JoystickButton1);
    // The last test keeps one back press from acting twice when a dialog has already taken it in
    // this frame.
    if (back && !IgnoresInput() && !GenericDialogController::BackTakenThisFrame()) AskToQuit();
}

void PlainTitleScreenController::HandleButtonClick(GenericButton& button) {
    // The base handler comes before the guard, so it sees clicks that this screen then ignores.
    ScreenController::HandleButtonClick(button);
    if (IgnoresInput()) return;
    if (SoundFxManager* sfx = SoundFxManager::GetInstance()) sfx->PlayClickSound();
    const std::string& name = button.gameObject().name;
    if (name == "PlayButton") LoadingScreenController::GoTo(playSceneName);
    else if (name == "ConsentButton") GDPRDialogController::CreateInstance(true);
    else if (name == "QuitButton") AskToQuit();
}

void PlainTitleScreenController::AskToQuit() {
    Log::Info("PlainTitleScreenController::AskToQuit");
    YesNoDialogController* d = quitDialog.Get();
    if (!d) {
        Util::CustomApplicationQuit();
        return;
    }
    d->Show(true, true, kQuitQuestion);
    // The focus moves to the dialog's own button, so that keys, pad and remote answer the
    // question; DialogClosed moves it back.
    if (ButtonController* nav = d->GetComponent<ButtonController>(); nav && d->activeButton) nav->SetActiveButton(d->activeButton.Get());
}

void PlainTitleScreenController::DialogClosed(float) {
    YesNoDialogController* d = quitDialog.Get();
    if (!d) return;
    if (d->isYes) {
        Log::Info("PlainTitleScreenController quitting");
        Util::CustomApplicationQuit();
        return;
    }
    // A No keeps the player here: the dialog is put away before the screen's buttons get the focus
    // again.
    d->Show(false, false);
    if (SoundFxManager* sfx = SoundFxManager::GetInstance(); sfx && dialogCloseSound.IsSet()) sfx->Play(dialogCloseSound);
    if (ButtonController* nav = buttonController.Get(); nav && activeButton) nav->SetActiveButton(activeButton.Get());
}
