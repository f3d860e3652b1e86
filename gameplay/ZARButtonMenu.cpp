/*
 * Moves a highlight through a list of buttons from an input axis and presses the highlighted one
 * by sending it a message. Update changes currentButton, then UpdateSelection repaints, using
 * previousButton and defaultColor to know which sprite was painted and what colour to give back.
 * Code that changes currentButton has to call UpdateSelection afterwards for the highlight to
 * follow.
 */
#include "gameplay/ZARButtonMenu.h"

#include "platform/Fields.h"
#include "platform/GameObject.h"
#include "platform/input/Input.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/services/Device.h"

using namespace platform;

namespace ZAR {

namespace {
SpriteRenderer* SpriteOf(GameObject* button) {
    return button ? button->GetComponentInChildren<SpriteRenderer>() : nullptr;
}
} // namespace

void ZARButtonMenu::Reflect(TypeBuilder<ZARButtonMenu>& b) {
    b.Field<&ZARButtonMenu::isInFocus>()
        .Field<&ZARButtonMenu::menuButtons>()
        .Field<&ZARButtonMenu::currentButton>()
        .Field<&ZARButtonMenu::selectColor>()
        .Field<&ZARButtonMenu::navigateAxis>()
        .Field<&ZARButtonMenu::confirmButton>()
        .Field<&ZARButtonMenu::buttonDelay>()
        .Field<&ZARButtonMenu::loopMenu>();
    b.Message<&ZARButtonMenu::GetInFocus>("GetInFocus")
        .Message<&ZARButtonMenu::GetOutOfFocus>("GetOutOfFocus")
        .Message<&ZARButtonMenu::UpdateSelection>("UpdateSelection");
}

GameObject* ZARButtonMenu::Button(int index) const {
    // An index outside the list gives null, which the callers treat as no button.
    if (index < 0 || index >= static_cast<int>(menuButtons.size())) return nullptr;
    return menuButtons[static_cast<size_t>(index)].Get();
}

void ZARButtonMenu::Start() {
    if (Device::IsAndroid() || Device::IsIOS()) {
        SetEnabled(false);
        return;
    }
    previousButton = currentButton;
    // The colour the first highlight will hand back to the start button: its own, not an unset one.
    if (SpriteRenderer* r = SpriteOf(Button(currentButton))) defaultColor = r->color;
}

void ZARButtonMenu::Update() {
    if (!isInFocus || menuButtons.empty()) return;
    const int n = static_cast<int>(menuButtons.size());
    if (!navigateAxis.empty()) {
        if (buttonDelayCount > 0) buttonDelayCount -= 0.05f; // per frame, whatever the frame rate
        // The axis is not read until the count runs out, and letting go does not reset it, so a
        // quick second tap within the delay is ignored.
        if (!(buttonDelayCount > 1e-4f)) { // 20 steps of 0.05 land a hair above 0 in floats
            const float v = Input::GetAxisRaw(navigateAxis);
            if (v != 0) {
                buttonDelayCount = buttonDelay;
                // With three buttons, a negative axis at index 2 goes to 0 when looping and stays
                // at 2 otherwise.
                if (v < 0)
                    currentButton = currentButton + 1 < n ? currentButton + 1 : (loopMenu ? 0 : currentButton);
                else
                    currentButton = currentButton > 0 ? currentButton - 1 : (loopMenu ? n - 1 : currentButton);
                UpdateSelection();
                // A move uses up the frame: a confirm press in the same frame is not acted on.
                return;
            }
        }
    }
    if (!confirmButton.empty() && Input::GetButtonDown(confirmButton)) {
        if (GameObject* b = Button(currentButton)) b->SendMessage("OnMouseDown");
    }
}

void ZARButtonMenu::UpdateSelection() {
    // Restoring comes before reading the new colour. If both indices name the same button,
    // defaultColor would otherwise pick up selectColor and the button's own colour would be lost.
    if (SpriteRenderer* r = SpriteOf(Button(previousButton))) r->color = defaultColor;
    if (SpriteRenderer* r = SpriteOf(Button(currentButton))) {
        defaultColor = r->color;
        r->color = selectColor;
    }
    previousButton = currentButton;
}

} // namespace ZAR
