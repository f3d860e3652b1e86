/*
 * Draws the meter's latest figures in a small window. Install makes the object, Update handles the
 * key and signs up with the GUI system, and OnGUI then refreshes the text and hands the window its
 * content. The text is cached against the meter's count of finished intervals.
 */
#include "scenery/FrameRateDisplay.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/Fields.h"
#include "platform/GameObject.h"
#include "platform/gui/Gui.h"
#include "platform/gui/GuiSystem.h"
#include "platform/input/Input.h"
#include "platform/render/Screen.h"
#include "scenery/HUDFPSOLD.h"

using platform::Engine;

void FrameRateDisplay::Reflect(platform::TypeBuilder<FrameRateDisplay>& b) { b.Field<&FrameRateDisplay::shown>(); }

FrameRateDisplay* FrameRateDisplay::Install(bool shownAtStart) {
    Engine& engine = Engine::Current();
    // A second call reuses the existing object and just applies the new visibility.
    if (platform::GameObject* o = engine.Find("FrameRateMeter"))
        if (auto* d = o->GetComponent<FrameRateDisplay>()) {
            d->shown = shownAtStart;
            return d;
        }
    platform::GameObject* o = engine.CreateObject("FrameRateMeter");
    o->AddComponent<HUDFPSOLD>();
    auto* d = o->AddComponent<FrameRateDisplay>();
    d->shown = shownAtStart;
    engine.DontDestroyOnLoad(o);
    return d;
}

FrameRateDisplay::~FrameRateDisplay() {
    // Unregister is called only by a display that did register, and only while a GUI system still
    // exists.
    if (!registered) return;
    if (platform::GuiSystem* g = platform::GuiSystem::Current()) g->Unregister(*this);
}

void FrameRateDisplay::Update() {
    if (platform::Input::GetKeyDown(platform::KeyCode::F3)) shown = !shown;
    // Tried every frame until a GUI system exists, then not again.
    if (!registered)
        if (platform::GuiSystem* g = platform::GuiSystem::Current()) {
            g->Register(*this, this);
            registered = true;
        }
}

const std::string& FrameRateDisplay::Text() {
    const HUDFPSOLD* meter = GetComponent<HUDFPSOLD>();
    const int count = meter ? meter->totalFPSCounted : 0;
    // The count rises with each finished interval, so an equal count means equal figures.
    if (count == shownCount && !text.empty()) return text;
    shownCount = count;
    text.clear();
    if (!meter || count == 0) {
        text = "FPS ...";
        return text;
    }
    auto whole = [](float v) { return static_cast<int>(std::lround(v)); };
    text = platform::Str("FPS ", whole(meter->lastFPS), " (min ", whole(meter->minFPS), ", max ", whole(meter->maxFPS), ")");
    return text;
}

void FrameRateDisplay::OnGUI(platform::Gui& gui) {
    if (!shown) return;
    // Scales with the shorter side: 1920x1080 gives 36, and sides of 540 or less give the minimum
    // of 18.
    lineHeight = std::max(18.0f, static_cast<float>(std::min(platform::Screen::width(), platform::Screen::height())) / 30.0f);
    // Called for its effect on the member text, which the window's content reads.
    Text();
    if (!content) // made once: a steady frame allocates nothing
        content = [this](int) {
            platform::Gui* g = platform::Gui::Active();
            if (g) g->Label({lineHeight * 0.4f, lineHeight * 1.4f, lineHeight * 10, lineHeight}, text);
        };
    // Bottom-left: the HUD keeps to the top band, the item slots to the bottom-right.
    const float height = lineHeight * 2.8f;
    // At 1920x1080 the height is 100.8 and the top edge 971.2, which leaves a margin of 8 below.
    const float y = std::max(8.0f, static_cast<float>(platform::Screen::height()) - height - 8);
    gui.Window(kWindowId, {8, y, lineHeight * 11, height}, content, "Frame rate");
}
