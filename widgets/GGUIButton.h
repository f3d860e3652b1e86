#pragma once
// A button of the immediate-mode GUI (not one of the collider buttons): drawn at `position` in GUI
// pixels, showing `texture` without a frame when there is one, else `buttonText`. A press calls every
// subscribed callback in order.
#include <string>

#include "platform/Component.h"
#include "platform/Delegate.h"
#include "platform/Math.h"
#include "platform/gui/Gui.h"
#include "platform/gui/GuiClient.h"

using GGUiButtonEvent = platform::Delegate<>;

class GGUIButton : public platform::Component, public platform::GuiClient {
    NR_COMPONENT(GGUIButton, platform::Component)
public:
    struct Content {
        std::string text;
    };

    Content content; // made at construction; nothing reads it
    platform::GuiTexture texture;
    std::string buttonText = "ButtonText";
    platform::Rect position; // x, y, width, height in GUI pixels

    void OnEnable() override;
    void OnDisable() override;
    void OnGUI(platform::Gui& gui) override;

    // Appends a callback; Unsubscribe removes the last equal one.
    void Subscribe(const GGUiButtonEvent& callback) { OnMouseDownDelegate.Add(callback); }
    void Unsubscribe(const GGUiButtonEvent& callback) { OnMouseDownDelegate.Remove(callback); }

private:
    platform::DelegateList<> OnMouseDownDelegate;
};
