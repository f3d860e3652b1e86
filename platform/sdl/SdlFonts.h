#pragma once
// The game's fonts through SDL2_ttf: the font files of <assets>/fonts (a run's font name "DejaVuSans-Bold"
// is fonts/DejaVuSans-Bold.ttf; an empty name is DejaVuSans), opened at the pixel sizes asked for, and the
// text lines rendered into textures kept while they are drawn (a line not drawn for a few seconds is
// freed). Also measures text for the render model (SdlFontMetrics). Between TTF_Init and TTF_Quit, main
// thread only; a font that cannot be opened is logged once and falls back to the default one.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>

#include "platform/render/FontMetrics.h"

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace platform {

class SdlFonts {
public:
    static constexpr const char* kDefaultFont = "DejaVuSans";
    static constexpr int kMeasureSize = 64; // text is measured at this size and scaled

    SdlFonts(SDL_Renderer* renderer, std::filesystem::path fontFolder);
    ~SdlFonts();
    SdlFonts(const SdlFonts&) = delete;
    SdlFonts& operator=(const SdlFonts&) = delete;

    // True when the default font opens.
    bool Ready();
    // The font at a pixel size (outline in pixels, 0 for none); null when no font opens at all.
    TTF_Font* Font(std::string_view name, int pixelSize, int outline = 0);

    struct Line {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0; // pixels
    };
    // One line drawn white (tinted when drawn); texture null for an empty line or a failure.
    Line Render(std::string_view text, std::string_view font, int pixelSize, int outline);
    // Frees lines that were not asked for in the last `frames` calls of EndFrame.
    void EndFrame(int frames = 180);
    size_t CachedLines() const { return lines.size(); }
    // Forgets every rendered line (their textures went with a lost device).
    void ClearLines();

    float LineWidth(std::string_view line, std::string_view font, float fontSize);
    float LineHeight(std::string_view font, float fontSize);

    // Pixel sizes come in steps of about an eighth, so a text being scaled does not open a font a frame.
    static int SizeStep(float pixels);
    // A font name is a plain file name: letters, digits, '-' and '_' only.
    static bool ValidFontName(std::string_view name);

private:
    std::string ResolveName(std::string_view name);

    SDL_Renderer* renderer;
    std::filesystem::path folder;
    std::map<std::tuple<std::string, int, int>, TTF_Font*> fonts;
    std::map<std::string, bool, std::less<>> badNames; // logged once
    struct CachedLine {
        Line line;
        int64_t lastUsed = 0;
    };
    std::unordered_map<std::string, CachedLine> lines;
    int64_t frame = 0;
    std::string key; // scratch
};

// The render model's measurer on these fonts; the fonts must outlive it (uninstall it first).
class SdlFontMetrics : public FontMetrics {
public:
    explicit SdlFontMetrics(SdlFonts& fonts) : fonts(fonts) {}
    float LineWidth(std::string_view line, std::string_view font, float fontSize) const override {
        return fonts.LineWidth(line, font, fontSize);
    }
    float LineHeight(std::string_view font, float fontSize) const override { return fonts.LineHeight(font, fontSize); }

private:
    SdlFonts& fonts;
};

} // namespace platform
