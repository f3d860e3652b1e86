#include "platform/sdl/SdlOverlays.h"

#include <algorithm>
#include <cmath>

#include "platform/Str.h"
#include "platform/services/GameService.h"
#include "platform/services/LocalGameService.h"
#include "platform/sdl/SdlDrawer.h"

namespace platform {

namespace {

LocalGameService* LocalService() { return dynamic_cast<LocalGameService*>(GameService::Find()); }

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
    ads.SetScreenSize(width, height);
}

bool SdlOverlays::Modal() const {
    if (ads.Modal()) return true;
    if (LocalGameService* gs = LocalService(); gs && gs->CurrentOverlay().kind != LocalGameService::Overlay::None)
        return true;
    return false;
}

void SdlOverlays::Draw(SdlDrawer& d) {
    float textPx = std::max(14.0f, static_cast<float>(height) / 30.0f);
    ads.Draw(d);
    if (LocalGameService* gs = LocalService()) {
        LocalGameService::OverlayView v = gs->CurrentOverlay();
        if (v.kind != LocalGameService::Overlay::None) {
            FullScreenAdLayout l = FullScreenAdLayout::For(width, height);
            d.FillBox({0, 0, width, height}, kDim);
            d.FillBox(l.panel, kPanel);
            d.OutlineBox(l.panel, kEdge);
            float cx = static_cast<float>(l.panel.x) + static_cast<float>(l.panel.width) * 0.5f;
            float y = static_cast<float>(l.panel.y) + textPx;
            d.ScreenText(v.title, cx, y, textPx * 1.5f, kEdge, true);
            y += textPx * 3;
            float bottom = static_cast<float>(l.panel.y + l.panel.height) - textPx * 3;
            for (const std::string& line : v.lines) {
                if (y > bottom) break;
                d.ScreenText(line, static_cast<float>(l.panel.x) + textPx * 2, y, textPx, kText);
                y += textPx * 1.4f;
            }
            if (v.lines.empty()) d.ScreenText("Nothing yet", cx, y, textPx, kText, true);
            d.ScreenText("Click or press Escape to close", cx, bottom + textPx, textPx * 0.8f, kText, true);
        }
    }
}

bool SdlOverlays::Press(int x, int y) {
    if (LocalGameService* gs = LocalService(); gs && gs->CurrentOverlay().kind != LocalGameService::Overlay::None) {
        gs->CloseOverlay();
        return true;
    }
    return ads.Press(x, y);
}

bool SdlOverlays::Back() {
    if (LocalGameService* gs = LocalService(); gs && gs->CurrentOverlay().kind != LocalGameService::Overlay::None) {
        gs->CloseOverlay();
        return true;
    }
    return ads.Back();
}

} // namespace platform
