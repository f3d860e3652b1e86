/*
 * Loads each picture once and hands out the cached texture, which stays owned here.
 */
#include "platform/sdl/SdlTextures.h"

#include <SDL.h>
#include <SDL_image.h>

#include "platform/Log.h"

namespace platform {

SDL_Texture* SdlTextures::Get(std::string_view file) {
    if (file.empty()) return nullptr;
    auto it = textures.find(file);
    if (it != textures.end()) return it->second;
    std::string path(file);
    SDL_Texture* t = IMG_LoadTexture(renderer, path.c_str());
    if (!t) Log::Error("SDL renderer: cannot load the picture ", path, ": ", IMG_GetError());
    else SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    // Failures are stored as null too, so a bad file is not read again each frame.
    textures.emplace(std::move(path), t);
    return t;
}

// Pointers from Get are dead after this, and failed files may be tried again.
void SdlTextures::Clear() {
    for (auto& [file, t] : textures)
        if (t) SDL_DestroyTexture(t);
    textures.clear();
}

} // namespace platform
