/*
 * Shows the local game service's current overlay as a panel over the game and takes input while it
 * is up. No state is kept here: each call asks the service afresh, so an overlay opened or closed
 * elsewhere is noticed at once. HandleEvent closes the panel or swallows presses, and Draw paints
 * it in output pixels through SdlDrawer.
 */
#include "platform/sdl/SdlGameServiceScreen.h"

#include <SDL.h>

#include <algorithm>
#include <string>

#include "platform/services/GameService.h"
#include "platform/services/LocalGameService.h"
#include "platform/sdl/SdlDrawer.h"

namespace platform {

namespace {

// Null when there is no service or it is of another type; Open is then false and Draw does
// nothing.
LocalGameService* Service() { return dynamic_cast<LocalGameService*>(GameService::Find()); }

constexpr Color kDim{0, 0, 0, 0.65f};
constexpr Color kPanel{0.05f, 0.07f, 0.16f, 0.97f};
constexpr Color kEdge{0.35f, 0.75f, 1.0f, 1.0f};
constexpr Color kText{1, 1, 1, 1};
constexpr Color kClose{0.8f, 0.15f, 0.2f, 1};

// A click or touch anywhere closes the panel, not just one on the X. Key repeats do not count, so
// a key still held from opening it cannot close it again.
bool Closes(const SDL_Event& e) {
    switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_FINGERDOWN: return true;
    case SDL_KEYDOWN:
        if (e.key.repeat) return false;
        switch (e.key.keysym.sym) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
        case SDLK_SPACE:
        case SDLK_SELECT:
        case SDLK_BACKSPACE: return true;
        default: return false;
        }
    case SDL_CONTROLLERBUTTONDOWN:
        switch (e.cbutton.button) {
        case SDL_CONTROLLER_BUTTON_A:
        case SDL_CONTROLLER_BUTTON_B:
        case SDL_CONTROLLER_BUTTON_BACK:
        case SDL_CONTROLLER_BUTTON_START: return true;
        default: return false;
        }
    default: return false;
    }
}

// Presses that do not close the panel are still kept from the game. Releases and motion are not
// listed, so the game still learns that a held key went up.
bool IsPress(const SDL_Event& e) {
    return e.type == SDL_KEYDOWN || e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_FINGERDOWN ||
           e.type == SDL_CONTROLLERBUTTONDOWN || e.type == SDL_JOYBUTTONDOWN || e.type == SDL_MOUSEWHEEL;
}

} // namespace

bool SdlGameServiceScreen::Open() {
    const LocalGameService* s = Service();
    return s && s->CurrentOverlay().kind != LocalGameService::Overlay::None;
}

// Returns false when nothing was open, so the caller can give the request another meaning.
// Service() is not null after Open().
bool SdlGameServiceScreen::Close() {
    if (!Open()) return false;
    Service()->CloseOverlay();
    return true;
}

// True means the event was used up here.
bool SdlGameServiceScreen::HandleEvent(const SDL_Event& e) {
    if (!Open()) return false;
    if (Closes(e)) return Close();
    return IsPress(e);
}

void SdlGameServiceScreen::Draw(SdlDrawer& d, int w, int h) {
    const LocalGameService* s = Service();
    if (!s || w <= 0 || h <= 0) return;
    const LocalGameService::OverlayView v = s->CurrentOverlay();
    if (v.kind == LocalGameService::Overlay::None) return;

    // Sized by the shorter side, so a portrait window gets the same readable panel as a landscape one.
    const float shorter = static_cast<float>(std::min(w, h));
    // In a 1280x720 output text is about 32.7 and the margin 45, giving a panel of 1190x630. Below
    // a shorter side of 308 the text stays at 14.
    const float text = std::max(14.0f, shorter / 22.0f);
    const int margin = std::max(8, std::min(w, h) / 16);
    const PixelBox panel{margin, margin, w - 2 * margin, h - 2 * margin};
    // Order matters: the translucent dimming goes under the panel, and the edge on top.
    d.FillBox({0, 0, w, h}, kDim);
    d.FillBox(panel, kPanel);
    d.OutlineBox(panel, kEdge);

    const int button = static_cast<int>(text * 2);
    // In the same example the button is 65 square, at x 45 + 1190 - 65 - 22 = 1148 and y 67.
    const PixelBox close{panel.x + panel.width - button - margin / 2, panel.y + margin / 2, button, button};
    d.FillBox(close, kClose);
    d.ScreenText("X", static_cast<float>(close.x) + static_cast<float>(button) * 0.5f,
                 static_cast<float>(close.y) + static_cast<float>(button) * 0.2f, static_cast<float>(button) * 0.55f,
                 kText, true);

    const float cx = static_cast<float>(panel.x) + static_cast<float>(panel.width) * 0.5f;
    float y = static_cast<float>(panel.y) + text;
    d.ScreenText(v.title, cx, y, text * 1.5f, kEdge, true);
    y += text * 3;
    // Keeps a strip free for the closing hint. At 1280x720 rows start near 176 and must end by
    // 593, which leaves room for nine; further lines are not drawn.
    const float bottom = static_cast<float>(panel.y + panel.height) - text * 2.5f;
    const float left = static_cast<float>(panel.x) + text;
    for (const std::string& line : v.lines) {
        if (y + text > bottom) break;
        d.ScreenText(line, left, y, text, kText);
        y += text * 1.4f;
    }
    // y has not moved when there are no lines, so this takes the place of the first row.
    if (v.lines.empty()) d.ScreenText("Nothing yet", cx, y, text, kText, true);
    d.ScreenText("Tap, click, Enter, Escape or B to close", cx, bottom + text * 0.6f, text * 0.8f, kText, true);
}

} // namespace platform
