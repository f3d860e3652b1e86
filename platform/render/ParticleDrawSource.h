#pragma once
// What a particle system gives the draw list: its live particles as quads, asked for by the backend while
// it draws the frame (so a system with nothing on screen costs nothing to list).
#include <vector>

#include "platform/render/Quad.h"

namespace platform {

class ParticleDrawSource {
public:
    virtual ~ParticleDrawSource() = default;
    // Appends one quad a particle; never clears `out`.
    virtual void AppendQuads(std::vector<Quad>& out) const = 0;
};

} // namespace platform
