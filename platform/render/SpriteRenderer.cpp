/*
 * Turns a sprite and its transform into a textured quad, and supplies the corner, box and uv
 * helpers that the image and text renderers share. bounds() and FillDrawItem both look the sprite
 * up and pass its local rectangle through SpriteCorners, so the box and the drawn quad agree.
 * Corners and uvs keep one order: bottom-left, bottom-right, top-right, top-left.
 */
#include "platform/render/SpriteRenderer.h"

#include "platform/Fields.h"
#include "platform/GameObject.h"

namespace platform {

void SpriteRenderer::Reflect(TypeBuilder<SpriteRenderer>& b) {
    b.Field<&SpriteRenderer::sprite>()
        .Field<&SpriteRenderer::color>()
        .Field<&SpriteRenderer::flipX>()
        .Field<&SpriteRenderer::flipY>()
        .Field<&SpriteRenderer::drawMode>();
}

void SpriteCorners(const Transform& t, Vec2 mn, Vec2 mx, bool flipX, bool flipY, Vec3 out[4]) {
    const float sx = flipX ? -1.0f : 1.0f, sy = flipY ? -1.0f : 1.0f;
    // The sprite's plane in the world (its origin and its two axes): each corner is then two
    // multiply-adds instead of a walk through the parents.
    const Vec3 o = t.position();
    // A flip negates the axis, not the corner list, so corners keep their pairing with the uvs:
    // local x from -1 to 3 becomes 1 to -3.
    const Vec3 ax = t.TransformPoint({sx, 0, 0}) - o, ay = t.TransformPoint({0, sy, 0}) - o;
    const Vec2 local[4] = {{mn.x, mn.y}, {mx.x, mn.y}, {mx.x, mx.y}, {mn.x, mx.y}};
    for (int i = 0; i < 4; ++i) out[i] = o + ax * local[i].x + ay * local[i].y;
}

Bounds CornerBounds(const Vec3 c[4]) {
    Bounds b{c[0], {}};
    for (int i = 1; i < 4; ++i) b.Encapsulate(c[i]);
    return b;
}

void SpriteUv(const Sprite& s, float f0, float f1, Vec2 out[4]) {
    // A missing texture size divides by 1 instead of 0.
    const float w = s.textureSize.x > 0 ? s.textureSize.x : 1, h = s.textureSize.y > 0 ? s.textureSize.y : 1;
    // A rectangle at x 64, 32 wide, on a page 128 wide, cut to 0 and 0.5, gives u 0.5 and 0.625.
    const float u0 = (s.rect.x + s.rect.width * f0) / w, u1 = (s.rect.x + s.rect.width * f1) / w;
    const float vTop = s.rect.y / h, vBottom = (s.rect.y + s.rect.height) / h;
    out[0] = {u0, vBottom};
    out[1] = {u1, vBottom};
    out[2] = {u1, vTop};
    out[3] = {u0, vTop};
}

Bounds SpriteRenderer::bounds() const {
    const Sprite* s = sprite.Get();
    if (!s) return {transform().position(), {}};
    Vec3 c[4];
    SpriteCorners(transform(), s->localMin(), s->localMax(), flipX, flipY, c);
    return CornerBounds(c);
}

bool SpriteRenderer::FillDrawItem(DrawItem& item) const {
    const Sprite* s = sprite.Get();
    if (!s) return false;
    item.kind = DrawKind::Sprite;
    item.flipX = flipX;
    item.flipY = flipY;
    SpriteCorners(transform(), s->localMin(), s->localMax(), flipX, flipY, item.quad.corners);
    SpriteUv(*s, 0, 1, item.quad.uv);
    item.quad.texture = s->texture;
    item.quad.color = Tinted(color);
    item.bounds = CornerBounds(item.quad.corners);
    return true;
}

} // namespace platform
