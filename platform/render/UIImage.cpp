/*
 * Draws a sprite whole or cut to part of its width. Span turns the fill settings into two
 * fractions of the width, and FillDrawItem applies them to both corners and uvs, so a partial fill
 * cuts the picture instead of squeezing it.
 */
#include "platform/render/UIImage.h"

#include "platform/Fields.h"
#include "platform/GameObject.h"
#include "platform/render/SpriteRenderer.h"

namespace platform {

void UIImage::Reflect(TypeBuilder<UIImage>& b) {
    b.Field<&UIImage::sprite>()
        .Field<&UIImage::color>()
        .Field<&UIImage::type>()
        .Field<&UIImage::fillMethod>()
        .Field<&UIImage::fillOrigin>()
        .Field<&UIImage::fillAmount>();
}

float UIImage::EffectiveFill() const { return std::isnan(fillAmount) ? 0.0f : Clamp01(fillAmount); }

// False means nothing is left to show. A fill of 0.25 from the right gives f0 0.75 and f1 1.
bool UIImage::Span(float& f0, float& f1) const {
    f0 = 0;
    f1 = 1;
    if (type != ImageType::Filled) return true;
    const float f = EffectiveFill();
    if (fillOrigin == FillOrigin::Left) f1 = f;
    else f0 = 1 - f;
    return f > 0;
}

Bounds UIImage::bounds() const {
    const Sprite* s = sprite.Get();
    float f0, f1;
    // f0 and f1 are unset until Span has run, so they may be read only past this test.
    if (!s || !Span(f0, f1)) return {transform().position(), {}};
    Vec2 mn = s->localMin(), mx = s->localMax();
    Vec3 c[4];
    // Local x from -2 to 2 with a left fill of 0.25 spans -2 to -1.
    SpriteCorners(transform(), {Lerp(mn.x, mx.x, f0), mn.y}, {Lerp(mn.x, mx.x, f1), mx.y}, false, false, c);
    return CornerBounds(c);
}

bool UIImage::FillDrawItem(DrawItem& item) const {
    const Sprite* s = sprite.Get();
    float f0, f1;
    if (!s || !Span(f0, f1)) return false;
    Vec2 mn = s->localMin(), mx = s->localMax();
    item.kind = DrawKind::Sprite;
    SpriteCorners(transform(), {Lerp(mn.x, mx.x, f0), mn.y}, {Lerp(mn.x, mx.x, f1), mx.y}, false, false,
                  item.quad.corners);
    SpriteUv(*s, f0, f1, item.quad.uv);
    item.quad.texture = s->texture;
    item.quad.color = Tinted(color);
    item.bounds = CornerBounds(item.quad.corners);
    return true;
}

} // namespace platform
