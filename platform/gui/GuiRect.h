#pragma once
// A GUI rectangle: top-left corner (x, y) and extents (width, height), in GUI pixels with y down.
// (Unlike platform::Rect, whose width and height are the opposite corner.)
#include <string>

#include "platform/Str.h"

namespace platform {

struct GuiRect {
    float x = 0, y = 0, width = 0, height = 0;
    bool operator==(const GuiRect&) const = default;
    bool Contains(float px, float py) const { return px >= x && py >= y && px < x + width && py < y + height; }
    void AppendTo(std::string& out) const { out += Str("(", x, ", ", y, ", ", width, ", ", height, ")"); }
};

} // namespace platform
