#pragma once
// One live particle as the renderer draws it: a square of `size` world units centred on `centre`
// (world space), turned by `rotation` degrees about z, tinted `color`. A plain value of one frame.
#include "platform/Math.h"

namespace platform {

struct ParticleQuad {
    Vec3 centre;
    float size = 1;
    float rotation = 0;
    Color color;
};

} // namespace platform
