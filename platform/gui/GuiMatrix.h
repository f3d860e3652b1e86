#pragma once
// The GUI transform: screen = offset + scale * position, applied to every control's rectangle (and
// to text size through the vertical scale). Screens lay out in a virtual space and scale it to the
// screen with Scale(screen size / virtual size).
#include "platform/Math.h"
#include "platform/gui/GuiRect.h"

namespace platform {

struct GuiMatrix {
    Vec2 scale{1, 1};
    Vec2 offset{0, 0};

    static GuiMatrix Identity() { return {}; }
    static GuiMatrix Scale(Vec3 s) { return {{s.x, s.y}, {0, 0}}; }
    bool operator==(const GuiMatrix&) const = default;

    Vec2 Apply(Vec2 p) const { return {offset.x + scale.x * p.x, offset.y + scale.y * p.y}; }
    GuiRect Apply(const GuiRect& r) const {
        Vec2 p = Apply(Vec2{r.x, r.y});
        return {p.x, p.y, r.width * scale.x, r.height * scale.y};
    }
};

} // namespace platform
