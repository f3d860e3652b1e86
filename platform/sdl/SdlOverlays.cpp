#include "platform/sdl/SdlOverlays.h"

#include <algorithm>
#include <cmath>

#include "platform/Str.h"
#include "platform/services/AdNetwork.h"
#include "platform/services/HouseAdNetwork.h"
#include "platform/sdl/SdlDrawer.h"
#include "platform/sdl/SdlGameServiceScreen.h"

namespace platform {

namespace {

HouseAdNetwork* HouseAds() { return dynamic_cast<HouseAdNetwork*>(AdNetwork::Find()); }

bool Inside(PixelBox b, int x, int y) { return x >= b.x && y >= b.y && x < b.x + b.width && y < b.y + b.height; }

PixelBox Box(const HouseAdNetwork::PixelRect& r) { return {r.x, r.y, r.width, r.height}; }

constexpr Color kPanel{0.05f, 0.07f, 0.16f, 0.96f};
constexpr Color kEdge{0.35f, 0.75f, 1.0f, 1.0f};
constexpr Color kText{1, 1, 1, 1};
constexpr Color kDim{0, 0, 0, 0.6f};

} // namespace

FullScreenAdLayout FullScreenAdLayout::For(int w, int h) {
    FullScreenAdLayout l;
    int mx = std::max(8, w / 12), my = std::max(8, h / 12);
    l.panel = {mx, my, w - 2 * mx, h - 2 * my};
    int button = std::max(32, std::min(w, h) / 10);
    l.closeButton = {l.panel.x + l.panel.width - button - 8, l.panel.y + 8, button, button};
    l.progress = {l.panel.x + l.panel.width / 8, l.panel.y + l.panel.height * 3 / 4, l.panel.width * 3 / 4,
                  std::max(6, h / 60)};
    return l;
}

void SdlOverlays::SetScreenSize(int w, int h) {
    width = std::max(w, 1);
    height = std::max(h, 1);
    if (HouseAdNetwork* ads = HouseAds()) ads->SetScreenSize(width, height);
}

bool SdlOverlays::Modal() const {
    if (HouseAdNetwork* ads = HouseAds(); ads && ads->CurrentScreen().fullScreenOpen) return true;
    return SdlGameServiceScreen::Open();
}

void SdlOverlays::Draw(SdlDrawer& d) {
    float textPx = std::max(14.0f, static_cast<float>(height) / 30.0f);
    if (HouseAdNetwork* ads = HouseAds()) {
        HouseAdNetwork::Screen s = ads->CurrentScreen();
        for (const auto& b : s.banners) {
            PixelBox box = Box(b.rect);
            d.FillBox(box, kPanel);
            d.OutlineBox(box, kEdge);
            float px = std::clamp(static_cast<float>(box.height) * 0.45f, 10.0f, textPx);
            d.ScreenText(b.text, static_cast<float>(box.x) + static_cast<float>(box.width) * 0.5f,
                         static_cast<float>(box.y) + (static_cast<float>(box.height) - px * 1.2f) * 0.5f, px, kText, true);
        }
        if (s.fullScreenOpen) {
            FullScreenAdLayout l = FullScreenAdLayout::For(width, height);
            d.FillBox({0, 0, width, height}, kDim);
            d.FillBox(l.panel, kPanel);
            d.OutlineBox(l.panel, kEdge);
            float cx = static_cast<float>(l.panel.x) + static_cast<float>(l.panel.width) * 0.5f;
            float y = static_cast<float>(l.panel.y) + static_cast<float>(l.panel.height) * 0.25f;
            d.ScreenText(s.title, cx, y, textPx * 2, kEdge, true);
            d.ScreenText(s.text, cx, y + textPx * 3, textPx, kText, true);
            if (s.fullScreenKind == AdKind::Rewarded) {
                d.OutlineBox(l.progress, kEdge);
                PixelBox bar = l.progress;
                bar.width = static_cast<int>(std::lround(static_cast<float>(bar.width) * s.videoProgress));
                d.FillBox(bar, kEdge);
            }
            if (s.closeButton) {
                d.FillBox(l.closeButton, {0.8f, 0.15f, 0.2f, 1});
                d.ScreenText("X", static_cast<float>(l.closeButton.x) + static_cast<float>(l.closeButton.width) * 0.5f,
                             static_cast<float>(l.closeButton.y) + static_cast<float>(l.closeButton.height) * 0.2f,
                             static_cast<float>(l.closeButton.height) * 0.55f, kText, true);
            } else {
                int secs = static_cast<int>(std::ceil(std::max(0.0f, s.closeCountdown)));
                d.ScreenText(Str(secs), static_cast<float>(l.closeButton.x) + static_cast<float>(l.closeButton.width) * 0.5f,
                             static_cast<float>(l.closeButton.y), textPx, kText, true);
            }
        }
    }
    SdlGameServiceScreen::Draw(d, width, height);
}

bool SdlOverlays::Press(int x, int y) {
    if (SdlGameServiceScreen::Close()) return true;
    HouseAdNetwork* ads = HouseAds();
    if (!ads) return false;
    HouseAdNetwork::Screen s = ads->CurrentScreen();
    if (s.fullScreenOpen) {
        FullScreenAdLayout l = FullScreenAdLayout::For(width, height);
        if (Inside(l.closeButton, x, y)) ads->PressClose(); // does nothing while the countdown runs
        else if (Inside(l.panel, x, y)) ads->Tap(s.fullScreenKind);
        return true;
    }
    for (const auto& b : s.banners)
        if (Inside(Box(b.rect), x, y)) {
            ads->Tap(AdKind::Banner);
            return true;
        }
    return false;
}

bool SdlOverlays::Back() {
    if (SdlGameServiceScreen::Close()) return true;
    if (HouseAdNetwork* ads = HouseAds(); ads && ads->CurrentScreen().fullScreenOpen) {
        ads->PressClose();
        return true;
    }
    return false;
}

} // namespace platform
