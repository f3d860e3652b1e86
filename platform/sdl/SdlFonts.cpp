/*
 * Keeps two caches: opened fonts by name, pixel size and outline, and rendered lines by those plus
 * their text. Render looks for a line, and on a miss gets the font through Font and makes a white
 * texture stamped with the current frame. EndFrame advances that frame count and frees stale
 * lines, so it has to be called regularly. Measuring goes another way, through one fixed size
 * scaled to the size wanted.
 */
#include "platform/sdl/SdlFonts.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "platform/Log.h"

namespace platform {

namespace {

constexpr int kMinPixels = 4;
constexpr int kMaxPixels = 384;

} // namespace

SdlFonts::SdlFonts(SDL_Renderer* r, std::filesystem::path fontFolder) : renderer(r), folder(std::move(fontFolder)) {}

// Needs the renderer and SDL_ttf still running. Failed lines and fonts are cached as null, hence
// the checks.
SdlFonts::~SdlFonts() {
    for (auto& [key, l] : lines)
        if (l.line.texture) SDL_DestroyTexture(l.line.texture);
    for (auto& [key, f] : fonts)
        if (f) TTF_CloseFont(f);
}

// Dots and slashes are refused, so a name cannot point outside the font folder.
bool SdlFonts::ValidFontName(std::string_view name) {
    if (name.empty() || name.size() > 64) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    });
}

// Whole pixels up to 24, then powers of 1.125: 95, 100 and 104 all give 99, and 105 gives 111.
// NaN, zero and negative sizes end at the minimum.
int SdlFonts::SizeStep(float pixels) {
    if (!(pixels > kMinPixels)) return kMinPixels;
    if (pixels <= 24) return static_cast<int>(std::lround(pixels));
    // Above 24 px steps of 1/8 are finer than the eye notices on a scaling text.
    double step = std::log(1.125);
    int s = static_cast<int>(std::lround(std::exp(std::round(std::log(pixels) / step) * step)));
    return std::min(s, kMaxPixels);
}

std::string SdlFonts::ResolveName(std::string_view name) {
    if (name.empty()) return kDefaultFont;
    if (ValidFontName(name)) return std::string(name);
    auto bad = badNames.find(name);
    if (bad == badNames.end()) {
        // Names reach a path: anything but a plain file name is refused.
        Log::Warning("SDL text: font name \"", name, "\" is not a plain file name; using ", kDefaultFont);
        badNames.emplace(std::string(name), true);
    }
    return kDefaultFont;
}

bool SdlFonts::Ready() { return Font(kDefaultFont, kMeasureSize) != nullptr; }

TTF_Font* SdlFonts::Font(std::string_view nameIn, int pixelSize, int outline) {
    std::string name = ResolveName(nameIn);
    auto key = std::make_tuple(name, pixelSize, outline);
    auto it = fonts.find(key);
    if (it != fonts.end()) return it->second;
    std::filesystem::path file = folder / (name + ".ttf");
    TTF_Font* f = TTF_OpenFont(file.string().c_str(), pixelSize);
    if (!f) {
        // The same name may fail at many sizes; only its first insertion into badNames logs.
        if (badNames.emplace(name, true).second)
            Log::Error("SDL text: cannot open the font ", file.string(), ": ", TTF_GetError());
        fonts.emplace(key, nullptr);
        if (name != kDefaultFont) return Font(kDefaultFont, pixelSize, outline);
        return nullptr;
    }
    TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    // The outline is a setting of the opened font itself, which is why it is part of the key and
    // outlined text has its own handle.
    if (outline > 0) TTF_SetFontOutline(f, outline);
    fonts.emplace(key, f);
    return f;
}

// The texture stays owned by the cache and is valid until EndFrame or ClearLines frees it, so
// callers must not destroy or keep it.
SdlFonts::Line SdlFonts::Render(std::string_view text, std::string_view font, int pixelSize, int outline) {
    if (text.empty()) return {};
    key.clear();
    // Builds keys such as "DejaVuSans\n30\n0\nScore".
    key.append(font).push_back('\n');
    key.append(std::to_string(pixelSize)).push_back('\n');
    key.append(std::to_string(outline)).push_back('\n');
    key.append(text);
    auto it = lines.find(key);
    if (it != lines.end()) {
        it->second.lastUsed = frame;
        return it->second.line;
    }
    Line line;
    if (TTF_Font* f = Font(font, pixelSize, outline)) {
        // SDL_ttf wants a terminated string, which a view does not promise.
        std::string s(text);
        SDL_Surface* surface = TTF_RenderUTF8_Blended(f, s.c_str(), SDL_Color{255, 255, 255, 255});
        if (surface) {
            line.texture = SDL_CreateTextureFromSurface(renderer, surface);
            line.width = surface->w;
            line.height = surface->h;
            SDL_FreeSurface(surface);
            if (line.texture) SDL_SetTextureBlendMode(line.texture, SDL_BLENDMODE_BLEND);
        }
    }
    // Failures are stored too, so a line that cannot be rendered is not tried again each frame.
    lines.emplace(key, CachedLine{line, frame});
    return line;
}

void SdlFonts::EndFrame(int frames) {
    ++frame;
    // Sweeps only every 60th call, so lines may outlive the limit: with 180, one last used at
    // frame 10 survives the sweep at 180 and goes at 240.
    if (frame % 60 != 0) return;
    for (auto it = lines.begin(); it != lines.end();) {
        if (frame - it->second.lastUsed > frames) {
            if (it->second.line.texture) SDL_DestroyTexture(it->second.line.texture);
            it = lines.erase(it);
        } else {
            ++it;
        }
    }
}

void SdlFonts::ClearLines() {
    for (auto& [k, l] : lines)
        if (l.line.texture) SDL_DestroyTexture(l.line.texture);
    lines.clear();
}

// Measuring at one size keeps widths proportional while text scales: 320 pixels at size 64 is 100
// at font size 20. Without a usable font the fixed metrics answer.
float SdlFonts::LineWidth(std::string_view line, std::string_view font, float fontSize) {
    if (line.empty() || !(fontSize > 0)) return 0;
    TTF_Font* f = Font(font, kMeasureSize);
    if (!f) return FixedFontMetrics().LineWidth(line, font, fontSize);
    std::string s(line);
    int w = 0, h = 0;
    if (TTF_SizeUTF8(f, s.c_str(), &w, &h) != 0) return FixedFontMetrics().LineWidth(line, font, fontSize);
    return static_cast<float>(w) * fontSize / kMeasureSize;
}

float SdlFonts::LineHeight(std::string_view font, float fontSize) {
    if (!(fontSize > 0)) return 0;
    TTF_Font* f = Font(font, kMeasureSize);
    if (!f) return FixedFontMetrics().LineHeight(font, fontSize);
    return static_cast<float>(TTF_FontLineSkip(f)) * fontSize / kMeasureSize;
}

} // namespace platform
