/*
 * Moves a single focus among buttons according to keys and axes. Start gathers the child buttons
 * and focuses the first; Update then reduces each frame's input to at most one direction and gives
 * it to MoveFocus, where FindActive picks a usable neighbour and stores it in activeButton. The
 * touch flags gate this: while one is set, SetActiveButton refuses changes and Update leaves the
 * focus alone.
 */
#include "widgets/ButtonController.h"

#include <cmath>

#include "audio/SoundFxManager.h"
#include "platform/Fields.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Str.h"
#include "platform/Time.h"
#include "platform/Transform.h"
#include "platform/input/Input.h"
#include "platform/render/TextMesh.h"
#include "progress/Util.h"
#include "widgets/DialogVisibility.h"
#include "widgets/GenericButton.h"

using namespace platform;

void ButtonController::Reflect(TypeBuilder<ButtonController>& b) {
    b.Field<&ButtonController::listOfButtons>();
    b.Field<&ButtonController::activeButton>();
    b.Field<&ButtonController::hTextMesh>();
    b.Field<&ButtonController::vTextMesh>();
}

std::string ButtonController::NameOf(const GenericButton* b) { return b ? b->gameObject().name : std::string("null"); }

void ButtonController::Awake() {
    (void)Input::GetJoystickNames();
    // Set whatever the joystick query returns. Until then SetActiveButton assigns nothing and
    // Update stops early, so this must precede Start.
    isControllerAvailable = true;
}

void ButtonController::Start() {
    Transform& t = transform();
    // Looks at direct children only; buttons nested deeper have to come in through AddButtons.
    for (int i = 0; i < t.childCount(); ++i)
        if (GenericButton* b = t.GetChild(i)->gameObject().GetComponent<GenericButton>()) listOfButtons.emplace_back(b);
    if (!activeButton && !listOfButtons.empty()) SetActiveButton(listOfButtons.front().Get());
}

void ButtonController::AddButtons(GameObject* container) {
    if (!container) return;
    Transform& t = container->transform();
    for (int i = 0; i < t.childCount(); ++i)
        if (GenericButton* b = t.GetChild(i)->gameObject().GetComponent<GenericButton>()) listOfButtons.emplace_back(b);
    // Assigns the focus directly, so unlike in Start the button is not highlighted and the touch
    // flags are not asked.
    if (!activeButton && !listOfButtons.empty()) activeButton = listOfButtons.front();
}

// Passes over buttons that are gone, inactive or disabled, so their look is not changed here.
void ButtonController::UnhighlightAll() {
    for (const Ref<GenericButton>& r : listOfButtons)
        if (GenericButton* b = r.Get(); b && b->gameObject().activeInHierarchy() && b->IsEnabled()) b->Unhighlight();
}

// Returns the first button in list order that exists, is active in the hierarchy and is enabled,
// or null. Taking the focus does not unhighlight the previous holder, so MoveFocus does that
// beforehand. When nothing qualifies, activeButton stays as it was.
GenericButton* ButtonController::FindActive(const std::vector<Ref<GenericButton>>& buttons, bool shouldSetAsActive) {
    for (const Ref<GenericButton>& r : buttons) {
        GenericButton* b = r.Get();
        if (!b || !b->gameObject().activeInHierarchy() || !b->IsEnabled()) continue;
        if (shouldSetAsActive) {
            activeButton = b;
            b->Highlight();
        }
        return b;
    }
    return nullptr;
}

// Null is allowed and clears the focus. The old highlight is removed before the new one is set, so
// that one button shows it.
void ButtonController::SetActiveButton(GenericButton* b) {
    if (isTouchDetected || Util::isTouchDetected) return;
    UnhighlightAll();
    Log::Info("SetActiveButton ", NameOf(b));
    if (!isControllerAvailable) return;
    activeButton = b;
    if (b) {
        Log::Info("SetActiveButton ", b->gameObject().name);
        b->Highlight();
    }
}

void ButtonController::HandleButtonClick(GenericButton& button) {
    Log::Info("ButtonController HandleButtonClick ", button.gameObject().name);
}

void ButtonController::OnApplicationQuit() { Log::Info("ButtonController::OnApplicationQuit"); }

// False for every button while no dialog is visible. While one is, a button without a controller
// counts as foreign, unless the recorded dialog is null as well.
bool ButtonController::BelongsToAnotherThanTheVisibleDialog(const GenericButton& button) {
    return DialogVisibility::isDialogVisible && button.mController.Get() != DialogVisibility::currentlyVisibleDialog.Get();
}

// The focused button is asked first; a true answer means the move is already dealt with and the
// lists are skipped. Otherwise all of first is tried before second, so Up looks through tabbingUp
// and then tabbingLeft.
void ButtonController::MoveFocus(bool (GenericButton::*ask)(), const std::vector<Ref<GenericButton>> GenericButton::*first,
                                 const std::vector<Ref<GenericButton>> GenericButton::*second) {
    if (GenericButton* b = activeButton.Get()) {
        b->Unhighlight();
        if (!(b->*ask)()) {
            // Copies: focusing a neighbour may run code that edits the arrays.
            const std::vector<Ref<GenericButton>> a = b->*first, c = b->*second;
            if (!FindActive(a, true)) FindActive(c, true);
        }
    }
    if (SoundFxManager* sfx = SoundFxManager::GetInstance()) sfx->Play(sfx->joystickNavSound);
    Log::Info("Active button is now ", NameOf(activeButton.Get()));
}

void ButtonController::Update() {
    if (Util::isTouchDetected) {
        isTouchDetected = true;
        return;
    }
    // Runs in the first frame after the touch flag drops, and once only, because the next line
    // clears the local copy.
    if (isTouchDetected) UnhighlightAll();
    isTouchDetected = false;
    if (!isControllerAvailable) return;

    if (GenericButton* b = activeButton.Get(); b && BelongsToAnotherThanTheVisibleDialog(*b)) return;

    float h = Input::GetAxis("Horizontal");
    float v = Input::GetAxis("Vertical");
    const float t = Time::timeSinceLevelLoad();
    if (TextMesh* text = hTextMesh.Get()) text->SetText(Str("H=", h, " V=", v, " DT=", t - lastJoystickMoveTime));

    // Zero matches neither sign, so a centred axis never holds back a move.
    auto sameSign = [](float a, float b) { return (a < 0 && b < 0) || (a > 0 && b > 0); };
    // Limits the repeat of a held stick. If h was 0.8 at the last move, 0.9 after 0.1 s ends this
    // Update, while -0.9 goes on at once; after 0.2 s the same direction counts again.
    if (t - lastJoystickMoveTime < kRepeatSeconds) {
        if (sameSign(h, previousXAxisValue)) return;
        if (sameSign(v, previousYAxisValue)) return;
    }
    // The stronger axis wins: h 0.8 with v 0.6 leaves v at 0. A tie keeps both, and the sign of v
    // then decides below.
    if (std::fabs(h) > std::fabs(v)) v = 0;
    else if (std::fabs(h) < std::fabs(v)) h = 0;
    // Stored after the weaker axis is zeroed, so that axis cannot hold back the next move.
    previousXAxisValue = h;
    previousYAxisValue = v;

    const bool upKey = Input::GetKeyDown(KeyCode::UpArrow), downKey = Input::GetKeyDown(KeyCode::DownArrow);
    // Up and left share this branch, down and right the next, so one frame moves the focus at most
    // once.
    if (Input::GetKeyDown(KeyCode::LeftArrow) || upKey || v > kAxisThreshold || h < -kAxisThreshold) {
        lastJoystickMoveTime = t;
        Log::Info("ButtonController  Left arrow");
        if (v > 0 || upKey) MoveFocus(&GenericButton::HandleTabbingUp, &GenericButton::tabbingUp, &GenericButton::tabbingLeft);
        else MoveFocus(&GenericButton::HandleTabbingLeft, &GenericButton::tabbingLeft, &GenericButton::tabbingUp);
    } else if (Input::GetKeyDown(KeyCode::RightArrow) || downKey || v < -kAxisThreshold || h > kAxisThreshold) {
        lastJoystickMoveTime = t;
        Log::Info("ButtonController Right arrow");
        if (v < 0 || downKey) MoveFocus(&GenericButton::HandleTabbingDown, &GenericButton::tabbingDown, &GenericButton::tabbingRight);
        else MoveFocus(&GenericButton::HandleTabbingRight, &GenericButton::tabbingRight, &GenericButton::tabbingDown);
    }

    if ((Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::KeypadEnter) ||
         Input::GetKeyDown(KeyCode::JoystickButton0)) &&
        !Util::isTouchDetected) {
        Log::Info("ButtonController button click");
        if (GenericButton* b = activeButton.Get()) {
            // Asked again because a move earlier in this frame may have changed the focus or the
            // visible dialog.
            if (BelongsToAnotherThanTheVisibleDialog(*b)) return;
            b->HandleKeyDownFromNonTouch();
        } else {
            Log::Info("ButtonController click detected but there's no active button");
        }
        // A press also starts the repeat pause, so a stick still held the same way waits 0.2 s
        // before moving on.
        lastJoystickMoveTime = t;
    }
}
