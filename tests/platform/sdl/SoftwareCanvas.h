#pragma once
// SDL's software renderer drawing into a surface the test reads back, with the system's fonts: no display
// needed. A fixture derives from it (after ::testing::Test), so its own members go before the canvas.
#include <SDL.h>
#include <SDL_ttf.h>

#include <filesystem>
#include <memory>

#include "platform/sdl/SdlDrawer.h"
#include "platform/sdl/SdlFonts.h"

class SoftwareCanvas {
protected:
    SoftwareCanvas(int width, int height, const std::filesystem::path& fontDir = "/usr/share/fonts/truetype/dejavu") {
        TTF_Init();
        surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = SDL_CreateSoftwareRenderer(surface);
        fonts = std::make_unique<platform::SdlFonts>(renderer, fontDir);
        drawer = std::make_unique<platform::SdlDrawer>(renderer, *fonts);
    }
    ~SoftwareCanvas() {
        drawer.reset();
        fonts.reset();
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
        TTF_Quit();
    }
    SoftwareCanvas(const SoftwareCanvas&) = delete;
    SoftwareCanvas& operator=(const SoftwareCanvas&) = delete;

    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<platform::SdlFonts> fonts;
    std::unique_ptr<platform::SdlDrawer> drawer;
};
