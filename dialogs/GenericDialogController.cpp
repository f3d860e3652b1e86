/*
 * Shows and hides a panel and keeps the shared record of the visible dialog in step with it. Show
 * starts an animation or a delayed hide and sets the record at once, while ShowWithoutAnimation
 * switches renderers, object and record together; the delayed hide ends there too. Awake and Start
 * take the resting position and scale that the tweens later aim for. Update turns keys into a
 * dismissal or OnBack, and button clicks end in a message to a tagged object.
 */
#include "dialogs/GenericDialogController.h"

#include "audio/SoundFxManager.h"
#include "platform/Engine.h"
#include "platform/Fields.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/Transform.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "platform/render/StyledText.h"
#include "platform/tween/Tween.h"
#include "widgets/ButtonController.h"
#include "widgets/GenericButton.h"

using namespace platform;

void GenericDialogController::Reflect(TypeBuilder<GenericDialogController>& b) {
    b.Field<&GenericDialogController::textField>();
    b.Field<&GenericDialogController::mContinueButton>();
    b.Field<&GenericDialogController::dialogClosedFunction>();
    b.Field<&GenericDialogController::useSlidingAnimation>();
    b.Message<&GenericDialogController::onShowingAnimationCompleted>("onShowingAnimationCompleted");
    b.Message<&GenericDialogController::HideWithoutAnimation>("HideWithoutAnimation");
    b.Message<&GenericDialogController::SlideToShow>("SlideToShow");
    b.Message<&GenericDialogController::SlideToHide>("SlideToHide");
}

GenericDialogController* GenericDialogController::CurrentlyVisibleDialog() {
    // The record holds any ScreenButtonHandler, so the cast gives null for an empty record and
    // also for a handler that is no dialog.
    return dynamic_cast<GenericDialogController*>(currentlyVisibleDialog.Get());
}

// The stamp is shared by all dialogs and needs no reset: a Back taken in frame 120 no longer
// matches in frame 121.
bool GenericDialogController::BackTakenThisFrame() { return backFrame == Time::frameCount(); }

void GenericDialogController::Awake() {
    if (Transform* t = transform().Find("Text"))
        if (StyledText* s = t->gameObject().GetComponent<StyledText>()) textField = s;
    transformOriginalPosition = transform().position();
}

void GenericDialogController::Start() {
    if (!mContinueButton)
        if (Transform* t = transform().Find("ContinueButton")) mContinueButton = &t->gameObject();
    originalScaling = transform().localScale();
    hasButtonController = GetComponent<ButtonController>() != nullptr;
    if (hasButtonController) ActivateButtonController();
    // A sliding dialog stays active and merely returns to its resting place; the other kind has
    // its renderers and its object switched off.
    if (useSlidingAnimation) SlideToHide();
    else ShowWithoutAnimation(false, nullptr);
}

void GenericDialogController::Update() {
    if (!gameObject().activeInHierarchy()) return;
    // Dismisses the recorded dialog, at once and without the closing delay. The return keeps Back
    // from being read in the same frame.
    if (!hasButtonController && (Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::KeypadEnter) ||
                                 Input::GetKeyDown(KeyCode::JoystickButton0))) {
        DismissCurrentlyVisibleDialog();
        return;
    }
    const bool back = Input::GetKeyDown(KeyCode::Escape) || Input::GetKeyDown(KeyCode::JoystickButton1);
    if (isVisible && currentlyVisibleDialog.Get() == this && back && !BackTakenThisFrame()) {
        // Stamped before OnBack, so that whatever OnBack sets off, and any dialog updated later in
        // this frame, already finds the key taken.
        backFrame = Time::frameCount();
        OnBack();
    }
}

void GenericDialogController::OnDisable() {
    ScreenController::OnDisable();
    // Deactivated from outside (a close button switches the dialog's object off): the record follows.
    if (isVisible && !IsDestroyed()) SetDialogVisibleFlags(false);
}

void GenericDialogController::OnBack() { Show(false, false); }

void GenericDialogController::SlideToShow() {
    if (SoundFxManager* sfx = SoundFxManager::GetInstance()) sfx->Play(sfx->menuSlidingSound);
    // Moves to the world origin in x and y but keeps the dialog's own depth. Ignoring the time
    // scale lets the slide run while the game clock is stopped.
    Tween::MoveTo(gameObject(), {0, 0, transformOriginalPosition.z},
                  {.time = kSlideInSeconds, .ease = "easeOutElastic", .ignoreTimeScale = true});
}

void GenericDialogController::SlideToHide() {
    Tween::MoveTo(gameObject(), transformOriginalPosition, {.time = kSlideOutSeconds, .ease = "easeOutElastic", .ignoreTimeScale = true});
}

// On hiding, the record is cleared at once, though the panel is still on its way out: a sliding
// one is moving, another one waits 0.5 s for HideWithoutAnimation. IsVisible therefore already
// says false during that time.
void GenericDialogController::Show(bool shouldShow, bool shouldAdjustPosition) {
    GameObject& self = gameObject();
    if (shouldShow) {
        // A hide still pending from less than 0.5 s ago would hide the dialog just shown.
        CancelInvoke("HideWithoutAnimation");
        self.SetActive(true);
        if (useSlidingAnimation) {
            SlideToShow();
        } else {
            if (shouldAdjustPosition) {
                // The halves are whole numbers: a screen of 1280 by 721 gives 640 and 360.
                if (Camera* cam = Camera::main())
                    transform().SetPosition(
                        cam->ScreenToWorldPoint({static_cast<float>(Screen::width() / 2), static_cast<float>(Screen::height() / 2), 1}));
                else Log::Warning("GenericDialogController on ", self.name, ": no main camera; shown where it lies");
                // Start values for the tweens below, which run from this tilt and zero scale to no
                // rotation and originalScaling. Without shouldAdjustPosition they start from
                // whatever the panel has now.
                transform().Rotate({1, 0, 0});
                transform().SetLocalScale({0, 0, 0});
            }
            // Must come before the new tweens start, or it would stop those as well.
            Tween::Stop(self);
            Tween::RotateTo(self, {0, 0, 0}, {.time = kPopSeconds});
            Tween::ScaleTo(self, originalScaling, {.time = kPopSeconds, .ease = "easeInOutSine", .onComplete = "onShowingAnimationCompleted"});
        }
        if (AudioSource* source = GetComponent<AudioSource>()) {
            Log::Info("audioSource=", self.name);
            if (SoundFxManager* sfx = SoundFxManager::GetInstance()) sfx->Play(source);
        } else {
            Log::Info("audioSource=", "null");
        }
        // Activating the object is not enough after an earlier hide, which also disabled the
        // renderers of the panel and its children one by one.
        ShowWithoutAnimation(true, nullptr);
        self.SetActive(true);
    } else if (useSlidingAnimation) {
        SlideToHide();
    } else {
        Tween::Stop(self);
        Invoke("HideWithoutAnimation", kPopSeconds);
    }
    // Neither SlideToHide nor the pending Invoke has touched the record yet, so a hide depends on
    // this line to clear it now.
    SetDialogVisibleFlags(shouldShow);
}

void GenericDialogController::SwitchRenderers(GameObject& target, bool on) {
    if (Renderer* r = target.GetComponent<Renderer>()) r->SetEnabled(on);
    Transform& t = target.transform();
    // An object without a renderer is passed over, but its children are still visited.
    for (int i = 0; i < t.childCount(); ++i) SwitchRenderers(t.GetChild(i)->gameObject(), on);
}

// The target only selects whose renderers are switched, with null meaning the dialog itself;
// activation and record always concern this dialog.
void GenericDialogController::ShowWithoutAnimation(bool shouldShow, GameObject* target) {
    GameObject& t = target ? *target : gameObject();
    SwitchRenderers(t, shouldShow);
    gameObject().SetActive(shouldShow);
    SetDialogVisibleFlags(shouldShow);
}

void GenericDialogController::SetText(const std::string& text) {
    if (StyledText* t = textField.Get()) t->SetText(text);
}

void GenericDialogController::SetDialogVisibleFlags(bool shouldShow) {
    isVisible = shouldShow;
    isDialogVisible = shouldShow;
    // There is room for one dialog: showing a second one replaces the first in the record.
    currentlyVisibleDialog = shouldShow ? Ref<ScreenButtonHandler>(this) : Ref<ScreenButtonHandler>();
}

void GenericDialogController::DismissCurrentlyVisibleDialog() {
    if (GenericDialogController* d = CurrentlyVisibleDialog()) d->ShowWithoutAnimation(false, nullptr);
}

void GenericDialogController::HandleButtonPreClick(GenericButton&) { Log::Info("ScreenController::HandleButtonPreClick"); }

void GenericDialogController::HandleButtonClick(GenericButton& button) {
    Log::Info("GenericDialogController::HandleButtonClick");
    if (button.gameObject().name == "ContinueButton") Engine::Current().LoadScene("LoadingScene");
    SendDialogClosed();
}

void GenericDialogController::SendDialogClosed() {
    const DialogClosedTouchFunction& f = dialogClosedFunction;
    // Both a tag and a function name are needed; with either one empty the dialog closes without
    // telling anybody.
    if (f.targetTag.empty() || f.functionName.empty()) return;
    if (GameObject* target = Engine::Current().FindWithTag(f.targetTag))
        target->SendMessage(f.functionName, f.functionParameter, SendOptions::RequireReceiver);
}
