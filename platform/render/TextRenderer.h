#pragma once
// Base of the text components: a UTF-8 text in a colour, measured by FontMetrics at fontSize pixels. One
// font pixel is characterSize / 100 world units before the transform's scale (as a sprite pixel at 100
// pixels per unit). The anchor is the point of the text block that sits at the transform's position.
#include <string>

#include "platform/render/Renderer.h"

namespace platform {

class TextRenderer : public Renderer {
    NR_COMPONENT(TextRenderer, Renderer)
public:
    std::string text;
    Color color;
    int fontSize = 32;
    float characterSize = 1;
    float lineSpacing = 1;
    TextAnchor anchor = TextAnchor::MiddleCenter;
    TextAlignment alignment = TextAlignment::Center;
    std::string font; // empty: the default font

    void SetText(std::string t) { text = std::move(t); }
    // The block in font pixels.
    Vec2 MeasuredSize() const;
    Bounds bounds() const override;
    bool FillDrawItem(DrawItem& item) const override;

protected:
    void FillRun(TextRun& run, Bounds& bounds) const;
};

} // namespace platform
