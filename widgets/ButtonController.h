#pragma once
// The keyboard, gamepad and TV-remote navigator of a screen or dialog, on the same object as its
// controller. It keeps one focused button, shown by the button's highlight; the arrow keys, the stick and
// the D-pad move the focus along the buttons' tabbing neighbours (asking the button's controller first),
// and Return, keypad Enter or the first pad button activate it. Once the player touches the screen
// (Util::isTouchDetected) it hides its highlight and rests until a direction is used again; while a
// dialog other than its buttons' one is on screen it rests too.
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Handle.h"

namespace platform {
class GameObject;
class TextMesh;
} // namespace platform
class GenericButton;

class ButtonController : public platform::Component {
    NR_COMPONENT(ButtonController, platform::Component)
public:
    static constexpr float kAxisThreshold = 0.75f;
    static constexpr float kRepeatSeconds = 0.2f;

    std::vector<platform::Ref<GenericButton>> listOfButtons;
    platform::Ref<GenericButton> activeButton;
    float previousXAxisValue = 0;
    float previousYAxisValue = 0;
    bool isControllerAvailable = false;
    bool isTouchDetected = false;
    float lastJoystickMoveTime = 0;
    platform::Ref<platform::TextMesh> hTextMesh;
    platform::Ref<platform::TextMesh> vTextMesh;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationQuit() override;

    void SetActiveButton(GenericButton* newActiveButton);
    void AddButtons(platform::GameObject* container);
    void UnhighlightAll();
    GenericButton* FindActive(const std::vector<platform::Ref<GenericButton>>& buttons, bool shouldSetAsActive);
    virtual void HandleButtonClick(GenericButton& button);

private:
    // The button's controller is not the dialog on screen: this navigator rests.
    static bool BelongsToAnotherThanTheVisibleDialog(const GenericButton& button);
    void MoveFocus(bool (GenericButton::*ask)(), const std::vector<platform::Ref<GenericButton>> GenericButton::*first,
                   const std::vector<platform::Ref<GenericButton>> GenericButton::*second);
    static std::string NameOf(const GenericButton* b);
};
