/*
 * Copies the renderer's output into a surface and saves that as a PNG, and finds file names built
 * from the local time.
 */
#include "platform/sdl/SdlScreenshot.h"

#include <SDL.h>
#include <SDL_image.h>

#include <string>

#include "platform/Log.h"

namespace platform {

bool SaveScreenshot(SDL_Renderer* renderer, const std::filesystem::path& file) {
    int w = 0, h = 0;
    if (!renderer || SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0) {
        Log::Error("Screenshot: no picture to save to ", file.string());
        return false;
    }
    std::error_code ec;
    // An error here is not reported at once; if the folder is still missing, writing the PNG fails
    // and is logged.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) {
        Log::Error("Screenshot: ", SDL_GetError());
        return false;
    }
    // Surface and read-back share one pixel format, so the alpha mask below fits.
    bool ok = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) == 0;
    if (!ok) Log::Error("Screenshot: cannot read the picture back: ", SDL_GetError());
    if (ok) {
        // Opaque: what is on screen, whatever alpha the render target kept.
        for (int y = 0; y < h; ++y) {
            // Rows are found through the pitch, which counts bytes and may be more than w * 4.
            auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch);
            for (int x = 0; x < w; ++x) row[x] |= 0xff000000u;
        }
        ok = IMG_SavePNG(s, file.string().c_str()) == 0;
        if (!ok) Log::Error("Screenshot: cannot write ", file.string(), ": ", IMG_GetError());
    }
    SDL_FreeSurface(s);
    if (ok) Log::Info("Screenshot: ", file.string(), " (", w, "x", h, ")");
    return ok;
}

std::filesystem::path NextScreenshotPath(const std::filesystem::path& dir, std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::string base = std::string("screenshot-") + stamp;
    std::error_code ec;
    std::filesystem::path p = dir / (base + ".png");
    // The plain name counts as the first, so numbering starts at 2. The name is only looked up,
    // not reserved: until a file is written, the same second gives the same path.
    for (int n = 2; std::filesystem::exists(p, ec) && n < 10000; ++n) p = dir / (base + "-" + std::to_string(n) + ".png");
    return p;
}

} // namespace platform
