/*
 * Works out world sizes and corner offsets from the pixel fields at each call, keeping no results.
 */
#include "platform/render/Sprite.h"

namespace platform {

Vec2 Sprite::worldSize() const {
    // Falls back to 100, so the divisions below never meet zero.
    float ppu = pixelsPerUnit > 0 ? pixelsPerUnit : 100;
    return {rect.width / ppu, rect.height / ppu};
}

Vec2 Sprite::localMin() const {
    Vec2 s = worldSize();
    return {-pivot.x * s.x, -pivot.y * s.y};
}

Vec2 Sprite::localMax() const {
    Vec2 s = worldSize();
    return {(1 - pivot.x) * s.x, (1 - pivot.y) * s.y};
}

} // namespace platform
