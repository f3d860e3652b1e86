#pragma once
// A picture cut from a texture (an atlas page): where it lies on the page in pixels (x, y from the page's
// top-left, width and height as sizes), its pivot (fractions of its size from its left and bottom edges)
// and how many pixels make one world unit. Owned by the engine's Sprites; valid until Sprites::Clear()
// or until the engine goes.
#include <string>

#include "platform/Math.h"

namespace platform {

class Sprite {
public:
    std::string name;
    std::string texture;      // the page's file, as the backend opens it
    Vec2 textureSize{1, 1};   // the page's size in pixels
    Rect rect;                // on the page, pixels
    Vec2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100;

    // Size in world units at scale 1.
    Vec2 worldSize() const;
    // Corner offsets from the pivot in world units at scale 1: left-bottom and right-top.
    Vec2 localMin() const;
    Vec2 localMax() const;
};

} // namespace platform
