#pragma once
// Keyboard and gamepad use of a row of level-scene buttons while the menu has the focus ("GetInFocus"
// and "GetOutOfFocus" from the game controller): navigateAxis moves a highlight (negative to the
// next button, positive to the previous, once every buttonDelay / 0.05 frames while held) and
// confirmButton presses the highlighted button as a pointer press would. The highlighted button's
// first sprite is painted selectColor and gets its own colour back when the highlight leaves. On
// phones and tablets the menu switches itself off; the focus messages still work.
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Math.h"

namespace ZAR {

class ZARButtonMenu : public platform::Component {
    NR_COMPONENT(ZARButtonMenu, platform::Component)
public:
    bool isInFocus = false;
    std::vector<platform::ObjectRef> menuButtons;
    int currentButton = 0;
    platform::Color selectColor{1, 0, 0, 1};
    std::string navigateAxis = "Horizontal";
    std::string confirmButton = "Fire1";
    float buttonDelay = 1;
    bool loopMenu = true;

    void Start() override;
    void Update() override;
    void GetInFocus() { isInFocus = true; }
    void GetOutOfFocus() { isInFocus = false; }
    void UpdateSelection();

    platform::Color DefaultColor() const { return defaultColor; }

private:
    platform::GameObject* Button(int index) const;

    int previousButton = 0;
    platform::Color defaultColor;
    float buttonDelayCount = 0;
};

} // namespace ZAR
