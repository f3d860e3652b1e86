/*
 * Measures text blocks line by line through the virtual LineWidth and LineHeight, so a measurer
 * only has to know single lines. Current picks the engine's installed measurer, or the fixed one
 * when there is no engine or nothing is installed.
 */
#include "platform/render/FontMetrics.h"

#include "platform/Engine.h"

namespace platform {

namespace {
// The backend's measurer, owned by the engine it was installed in.
struct InstalledFontMetrics {
    std::unique_ptr<FontMetrics> metrics;
};
} // namespace

// A two-byte character such as C3 A9 counts once, for its lead byte.
int CountCodePoints(std::string_view text) {
    int n = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

// With the fixed metric at size 10, "ab\nabc" is 3 × 6 = 18 wide and 12 + 12 = 24 high. A trailing
// line break counts as one more, empty line.
Vec2 FontMetrics::Measure(std::string_view text, std::string_view font, float fontSize, float lineSpacing) const {
    if (text.empty()) return {0, 0};
    float width = 0;
    int lines = 0;
    size_t pos = 0;
    while (true) {
        size_t end = text.find('\n', pos);
        std::string_view line = text.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
        // Text with CRLF breaks must not be measured wider for the '\r'.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        width = std::max(width, LineWidth(line, font, fontSize));
        ++lines;
        if (end == std::string_view::npos) break;
        pos = end + 1;
    }
    float h = LineHeight(font, fontSize);
    return {width, h + h * lineSpacing * static_cast<float>(lines - 1)};
}

const FontMetrics& FontMetrics::Current() {
    static const FixedFontMetrics fixed; // stateless
    const InstalledFontMetrics* in = Engine::HasCurrent() ? Engine::Current().Find<InstalledFontMetrics>() : nullptr;
    return in && in->metrics ? *in->metrics : static_cast<const FontMetrics&>(fixed);
}

// Needs a current engine. The previous measurer is destroyed here, so references obtained from
// Current() must not be kept across this call.
void FontMetrics::Install(std::unique_ptr<FontMetrics> metrics) {
    Engine::Current().FindOrAdd<InstalledFontMetrics>().metrics = std::move(metrics);
}

float FixedFontMetrics::LineWidth(std::string_view line, std::string_view, float fontSize) const {
    return static_cast<float>(CountCodePoints(line)) * kAdvance * fontSize;
}

float FixedFontMetrics::LineHeight(std::string_view, float fontSize) const { return kLineHeight * fontSize; }

} // namespace platform
