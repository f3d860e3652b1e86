/*
 * Draws the house ad network's current state and turns presses, keys and pad buttons into calls on
 * it. Drawing and hit testing each take a fresh CurrentScreen() and compute the full-screen ad's
 * boxes with the same HouseAdLayout::For from the stored size, so a press is tested against the
 * boxes that were drawn. SetScreenSize must therefore follow each change of the output size. When
 * the network found is not a HouseAdNetwork, nothing is drawn and no input is taken.
 */
#include "platform/sdl/SdlAdOverlay.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/Str.h"
#include "platform/services/AdNetwork.h"
#include "platform/services/HouseAdNetwork.h"
#include "platform/sdl/SdlDrawer.h"

namespace platform {

namespace {

// Null when the network found is of another kind, so each caller tests it before use.
HouseAdNetwork* HouseAds() { return dynamic_cast<HouseAdNetwork*>(AdNetwork::Find()); }

// The right and bottom edges lie outside, so two boxes that touch never both claim a press.
bool Inside(PixelBox b, int x, int y) { return x >= b.x && y >= b.y && x < b.x + b.width && y < b.y + b.height; }

PixelBox Box(const HouseAdNetwork::PixelRect& r) { return {r.x, r.y, r.width, r.height}; }

float F(int v) { return static_cast<float>(v); }

// Text size at most `pixels` that keeps `text` within `width` (glyphs average about 0.55 of the size).
float Fit(const std::string& text, float width, float pixels) {
    // Ten characters in 290 pixels give 290 / 5.8 = 50, cut to `pixels` if that is less. The
    // length counts bytes, so text with multi-byte characters comes out smaller than its glyphs
    // need. The floor of 8 wins over the width.
    const float perPixel = 0.58f * static_cast<float>(std::max<size_t>(text.size(), 1));
    return std::max(8.0f, std::min(pixels, width / perPixel));
}

constexpr Color kPanel{0.05f, 0.07f, 0.16f, 0.96f};
constexpr Color kEdge{0.35f, 0.75f, 1.0f, 1.0f};
constexpr Color kText{1, 1, 1, 1};
constexpr Color kDim{0, 0, 0, 0.6f};
constexpr Color kHull{0.85f, 0.9f, 1.0f, 1};
constexpr Color kCockpit{0.35f, 0.75f, 1.0f, 1};
constexpr Color kFlame{1.0f, 0.55f, 0.1f, 1};
constexpr Color kClose{0.8f, 0.15f, 0.2f, 1};

// The game's ship, nose up, filling box: a hull that widens row by row, swept wings, a cockpit and the
// engine's flame, all in flat strips.
void DrawShip(SdlDrawer& d, PixelBox box) {
    // About one strip per 3 pixels of height: 100 pixels make 33 rows, and even a huge picture
    // costs at most 48.
    const int rows = std::clamp(box.height / 3, 4, 48);
    const float rowH = F(box.height) / F(rows);
    const float cx = F(box.x) + F(box.width) * 0.5f;
    for (int i = 0; i < rows; ++i) {
        const float t = (F(i) + 0.5f) / F(rows); // 0 at the nose, 1 at the tail
        // A row's lower edge comes from the same formula as the next row's upper edge, so rounding
        // leaves no seam between strips.
        const int y0 = box.y + static_cast<int>(std::lround(rowH * F(i)));
        const int y1 = box.y + static_cast<int>(std::lround(rowH * F(i + 1)));
        auto strip = [&](float halfWidth, Color c) {
            const int hw = std::max(1, static_cast<int>(std::lround(halfWidth)));
            d.FillBox({static_cast<int>(cx) - hw, y0, 2 * hw, std::max(1, y1 - y0)}, c);
        };
        if (t < 0.8f) strip(F(box.width) * 0.14f * std::min(1.0f, t * 2.2f), kHull);
        // The wings grow from nothing at t = 0.45 to the full box width at 0.8, painted over the
        // hull strip of the same row.
        if (t > 0.45f && t < 0.8f) strip(F(box.width) * 0.5f * (t - 0.45f) / 0.35f, kHull);
        if (t > 0.2f && t < 0.42f) strip(F(box.width) * 0.05f, kCockpit);
        if (t >= 0.8f) strip(F(box.width) * 0.09f * (1.0f - (t - 0.8f) / 0.2f) + 1, kFlame);
    }
}

} // namespace

// For 1280 x 720 the margins are 106 and 60, the panel 1068 x 600, the close button 72 square at
// (1094, 68), the picture 200 square at (540, 300) and the progress bar 801 x 12 at (239, 585),
// clear of the picture's lower edge at 500.
HouseAdLayout HouseAdLayout::For(int w, int h) {
    HouseAdLayout l;
    const int mx = std::max(8, w / 12), my = std::max(8, h / 12);
    l.panel = {mx, my, w - 2 * mx, h - 2 * my};
    const int button = std::max(32, std::min(w, h) / 10);
    l.closeButton = {l.panel.x + l.panel.width - button - 8, l.panel.y + 8, button, button};
    const int side = std::max(8, std::min(l.panel.width / 4, l.panel.height / 3));
    l.picture = {l.panel.x + (l.panel.width - side) / 2, l.panel.y + l.panel.height * 2 / 5, side, side};
    l.progress = {l.panel.x + l.panel.width / 8, l.panel.y + l.panel.height * 7 / 8, l.panel.width * 3 / 4,
                  std::max(6, h / 60)};
    return l;
}

void SdlAdOverlay::SetScreenSize(int w, int h) {
    width = std::max(w, 1);
    height = std::max(h, 1);
    if (HouseAdNetwork* ads = HouseAds()) ads->SetScreenSize(width, height);
}

bool SdlAdOverlay::Modal() const {
    HouseAdNetwork* ads = HouseAds();
    return ads && ads->CurrentScreen().fullScreenOpen;
}

void SdlAdOverlay::Draw(SdlDrawer& d) const {
    HouseAdNetwork* ads = HouseAds();
    if (!ads) return;
    const float textPx = std::max(14.0f, F(height) / 30.0f);
    // One snapshot serves the whole frame, so its banners, texts and countdown agree with each
    // other.
    const HouseAdNetwork::Screen s = ads->CurrentScreen();
    for (const auto& b : s.banners) {
        const PixelBox box = Box(b.rect);
        d.FillBox(box, kPanel);
        d.OutlineBox(box, kEdge);
        // A banner 60 pixels high gets a 45-pixel ship with 15 pixels on either side, so its text
        // starts 75 pixels in.
        const int icon = std::max(4, box.height - box.height / 4);
        DrawShip(d, {box.x + box.height / 4, box.y + (box.height - icon) / 2, icon, icon});
        // The line sits centred in the room right of the ship.
        const int left = box.height / 4 + icon + box.height / 4;
        const float room = F(box.width - left - box.height / 4);
        // textPx is at least 14, so the clamp's bounds stay in order however small the screen is.
        const float px = Fit(b.text, room, std::clamp(F(box.height) * 0.45f, 10.0f, textPx));
        d.ScreenText(b.text, F(box.x + left) + room * 0.5f, F(box.y) + (F(box.height) - px * 1.2f) * 0.5f, px, kText,
                     true);
    }
    if (!s.fullScreenOpen) return;
    const HouseAdLayout l = HouseAdLayout::For(width, height);
    // Painted after the banners, so they are dimmed along with the game.
    d.FillBox({0, 0, width, height}, kDim);
    d.FillBox(l.panel, kPanel);
    d.OutlineBox(l.panel, kEdge);
    const float cx = F(l.panel.x) + F(l.panel.width) * 0.5f;
    const float y = F(l.panel.y) + F(l.panel.height) * 0.1f;
    const float room = F(l.panel.width) * 0.8f;
    d.ScreenText(s.title, cx, y, Fit(s.title, room, textPx * 2), kEdge, true);
    d.ScreenText(s.text, cx, y + textPx * 3, Fit(s.text, room, textPx), kText, true);
    DrawShip(d, l.picture);
    if (s.fullScreenKind == AdKind::Rewarded) {
        d.OutlineBox(l.progress, kEdge);
        PixelBox bar = l.progress;
        bar.width = static_cast<int>(std::lround(F(bar.width) * std::clamp(s.videoProgress, 0.0f, 1.0f)));
        d.FillBox(bar, kEdge);
    }
    const char* hint = s.closeButton ? "Close: X, Escape, Enter or a pad button" : "Ad";
    d.ScreenText(hint, cx, F(l.panel.y + l.panel.height) - textPx * 1.6f, Fit(hint, room, textPx * 0.8f), kEdge, true);
    const float bx = F(l.closeButton.x) + F(l.closeButton.width) * 0.5f;
    if (s.closeButton) {
        d.FillBox(l.closeButton, kClose);
        d.ScreenText("X", bx, F(l.closeButton.y) + F(l.closeButton.height) * 0.2f, F(l.closeButton.height) * 0.55f,
                     kText, true);
    } else {
        // Rounded up, so 2.1 seconds left reads 3 and 0 appears only when the time is up.
        const int secs = static_cast<int>(std::ceil(std::max(0.0f, s.closeCountdown)));
        d.ScreenText(Str(secs), bx, F(l.closeButton.y), textPx, kText, true);
    }
}

bool SdlAdOverlay::Press(int x, int y) {
    HouseAdNetwork* ads = HouseAds();
    if (!ads) return false;
    const HouseAdNetwork::Screen s = ads->CurrentScreen();
    if (s.fullScreenOpen) {
        const HouseAdLayout l = HouseAdLayout::For(width, height);
        if (Inside(l.closeButton, x, y)) ads->PressClose(); // does nothing while the countdown runs
        else if (Inside(l.panel, x, y)) ads->Tap(s.fullScreenKind);
        // Taken even when neither box was hit, so a press beside the panel reaches neither a
        // banner underneath nor the game.
        return true;
    }
    for (const auto& b : s.banners)
        if (Inside(Box(b.rect), x, y)) {
            ads->Tap(AdKind::Banner);
            return true;
        }
    return false;
}

// An open ad takes the key even while its countdown still runs, so Escape does not act on the game
// behind it.
bool SdlAdOverlay::Back() {
    HouseAdNetwork* ads = HouseAds();
    if (!ads || !ads->CurrentScreen().fullScreenOpen) return false;
    ads->PressClose();
    return true;
}

bool SdlAdOverlay::Handle(const SDL_Event& e) {
    if (!Modal()) return false;
    // Repeats are left out, so a key held since before the ad opened does not close it. Escape is
    // not listed because SdlBackend::HandleEvent sends it through the overlays' Back().
    if (e.type == SDL_KEYDOWN && !e.key.repeat) {
        switch (e.key.keysym.sym) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
        case SDLK_SPACE:
        case SDLK_SELECT: return Back();
        default: return false;
        }
    }
    if (e.type == SDL_CONTROLLERBUTTONDOWN) {
        switch (e.cbutton.button) {
        case SDL_CONTROLLER_BUTTON_A:
        case SDL_CONTROLLER_BUTTON_B:
        case SDL_CONTROLLER_BUTTON_BACK:
        case SDL_CONTROLLER_BUTTON_START: return Back();
        default: return false;
        }
    }
    return false;
}

} // namespace platform
