#pragma once
// Textures repeat, but SDL_Renderer clamps texture coordinates to the picture: a quad whose uv reach
// beyond 0..1 (a tiled or scrolling material) is cut at whole-texture lines into quads that each stay
// inside one copy of the texture. Handles quads whose u runs along the bottom edge and v along the left
// edge (or the other way round), as renderers make them; others are passed on unchanged.
#include <vector>

#include "platform/render/Quad.h"

namespace platform {

// Appends the pieces of q to out (q itself when it needs no cut). At most maxPieces pieces; a quad that
// would need more is passed on unchanged (clamped) rather than cost a frame.
void SplitRepeatingQuad(const Quad& q, std::vector<Quad>& out, int maxPieces = 256);

} // namespace platform
