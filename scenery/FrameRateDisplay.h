#pragma once
// Shows the frame-rate meter (a HUDFPSOLD on the same object) in a small window in the screen's
// bottom-left corner; F3 shows or hides it. Install puts one on an object that survives scene loads, so the key
// works in every scene. The text is made again only when the values change.
#include <functional>
#include <string>

#include "platform/Component.h"
#include "platform/gui/GuiClient.h"

class FrameRateDisplay : public platform::Component, public platform::GuiClient {
    NR_COMPONENT(FrameRateDisplay, platform::Component)
public:
    bool shown = false;

    // The object "FrameRateMeter" (meter and display), made once for the engine's run.
    static FrameRateDisplay* Install(bool shownAtStart);

    FrameRateDisplay() = default;
    FrameRateDisplay(const FrameRateDisplay& other) : platform::Component(other), platform::GuiClient(), shown(other.shown) {}
    ~FrameRateDisplay() override;

    void Update() override;
    void OnGUI(platform::Gui& gui) override;
    // What the window shows, e.g. "FPS 60 (min 58, max 61)".
    const std::string& Text();

private:
    static constexpr int kWindowId = 7301;
    bool registered = false;
    float lineHeight = 18;
    std::function<void(int)> content;
    int shownCount = -1; // totalFPSCounted the text was made from
    std::string text;
};
