#pragma once
// Draws one sprite at its transform: tinted by `color` (alpha included) and the material's "_Color",
// optionally mirrored about its pivot. No sprite: draws nothing.
#include "platform/render/Renderer.h"
#include "platform/render/SpriteRef.h"

namespace platform {

enum class SpriteDrawMode { Simple };

class SpriteRenderer : public Renderer {
    NR_COMPONENT(SpriteRenderer, Renderer)
public:
    SpriteRef sprite;
    Color color;
    bool flipX = false;
    bool flipY = false;
    SpriteDrawMode drawMode = SpriteDrawMode::Simple;

    Bounds bounds() const override;
    bool FillDrawItem(DrawItem& item) const override;
};

// World corners of a picture spanning local [min, max] (before flips) under a transform; shared by the
// sprite-like renderers.
void SpriteCorners(const Transform& t, Vec2 min, Vec2 max, bool flipX, bool flipY, Vec3 out[4]);
Bounds CornerBounds(const Vec3 c[4]);
// uv of a sprite's page rectangle cut to the fractions [u0, u1] of its width.
void SpriteUv(const Sprite& s, float u0, float u1, Vec2 out[4]);

} // namespace platform
