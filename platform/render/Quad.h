#pragma once
// One textured quad of the draw list, in world space: where each corner of the picture lands and which
// point of the texture it shows. Corner i of `corners` shows `uv[i]`; the picture's corners are taken in
// the order left-bottom, right-bottom, right-top, left-top, flips already applied (a flipped picture
// simply has its corners mirrored). uv are fractions of the texture from its top-left corner.
#include <string_view>

#include "platform/Math.h"

namespace platform {

struct Quad {
    std::string_view texture; // the file to sample; empty: a plain quad of `color`
    Vec3 corners[4];
    Vec2 uv[4]{{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    Color color;
};

} // namespace platform
