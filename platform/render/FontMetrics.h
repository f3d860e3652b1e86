#pragma once
// Measures text in pixels of a font at a size. The backend installs a measurer for its real fonts; until
// then (and headless) a fixed metric stands in: every character 0.6 of the size wide, lines 1.2 high.
// Text is UTF-8; lines break at '\n'. The installed measurer is the current engine's and dies with it;
// Install(nullptr) goes back to the fixed metric.
#include <memory>
#include <string_view>

#include "platform/Math.h"

namespace platform {

class FontMetrics {
public:
    virtual ~FontMetrics() = default;
    // Width of one line without breaks.
    virtual float LineWidth(std::string_view line, std::string_view font, float fontSize) const = 0;
    // Distance from one line's top to the next line's top at lineSpacing 1.
    virtual float LineHeight(std::string_view font, float fontSize) const = 0;

    // The block: widest line by first line's height plus lineSpacing lines for each further line. Empty text is 0 by 0.
    Vec2 Measure(std::string_view text, std::string_view font, float fontSize, float lineSpacing = 1) const;

    static const FontMetrics& Current();
    static void Install(std::unique_ptr<FontMetrics> metrics);
};

class FixedFontMetrics : public FontMetrics {
public:
    static constexpr float kAdvance = 0.6f;
    static constexpr float kLineHeight = 1.2f;
    float LineWidth(std::string_view line, std::string_view font, float fontSize) const override;
    float LineHeight(std::string_view font, float fontSize) const override;
};

// Code points in UTF-8 text (continuation bytes are not counted).
int CountCodePoints(std::string_view text);

} // namespace platform
