/*
 * Places a text block in the world from its measured size, anchor and transform. FillRun does this
 * for both bounds() and FillDrawItem, so the box matches the drawn run; it finds the block's
 * top-left corner in font pixels and converts it to world space.
 */
#include "platform/render/TextRenderer.h"

#include "platform/Fields.h"
#include "platform/GameObject.h"
#include "platform/render/FontMetrics.h"
#include "platform/render/SpriteRenderer.h"

namespace platform {

void TextRenderer::Reflect(TypeBuilder<TextRenderer>& b) {
    b.Field<&TextRenderer::text>()
        .Field<&TextRenderer::color>()
        .Field<&TextRenderer::fontSize>()
        .Field<&TextRenderer::characterSize>()
        .Field<&TextRenderer::lineSpacing>()
        .Field<&TextRenderer::anchor>()
        .Field<&TextRenderer::alignment>()
        .Field<&TextRenderer::font>();
}

Vec2 TextRenderer::MeasuredSize() const {
    return FontMetrics::Current().Measure(text, font, static_cast<float>(fontSize), lineSpacing);
}

void TextRenderer::FillRun(TextRun& run, Bounds& b) const {
    const Vec2 size = MeasuredSize();
    const float unit = characterSize / 100.0f;
    // Local top-left corner of the block, in font pixels, from the anchor.
    const int a = static_cast<int>(anchor);
    // Relies on TextAnchor being numbered row by row from the top left, three to a row: 4 gives
    // column 1, row 1, the middle.
    const int col = a % 3, row = a / 3;
    // A block of 200 by 40 anchored in the middle starts at left -100, top 20.
    const float left = col == 0 ? 0 : (col == 1 ? -size.x * 0.5f : -size.x);
    const float top = row == 0 ? 0 : (row == 1 ? size.y * 0.5f : size.y);
    const Transform& t = transform();
    const Vec3 origin = t.TransformPoint({left * unit, top * unit, 0});
    run.text = text;
    run.font = font;
    run.fontSize = static_cast<float>(fontSize);
    run.lineSpacing = lineSpacing;
    run.alignment = alignment;
    run.size = size;
    run.origin = origin;
    // Each axis is the world step of one font pixel, taken as a difference of transformed points
    // so that rotation and scale are included. yAxis points up, hence -size.y below.
    run.xAxis = t.TransformPoint({(left + 1) * unit, top * unit, 0}) - origin;
    run.yAxis = t.TransformPoint({left * unit, (top + 1) * unit, 0}) - origin;
    run.color = Tinted(color);
    const Vec3 c[4] = {origin + run.yAxis * -size.y, origin + run.xAxis * size.x + run.yAxis * -size.y,
                       origin + run.xAxis * size.x, origin};
    b = CornerBounds(c);
}

Bounds TextRenderer::bounds() const {
    TextRun run;
    Bounds b;
    FillRun(run, b);
    return b;
}

bool TextRenderer::FillDrawItem(DrawItem& item) const {
    if (text.empty()) return false;
    item.kind = DrawKind::Text;
    FillRun(item.text, item.bounds);
    return true;
}

} // namespace platform
