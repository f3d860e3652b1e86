#pragma once
// The textures of the frame's pictures, by file (atlas pages and single pictures), loaded with SDL_image
// on first use and kept until Clear or destruction. A file that cannot be loaded is logged once and reads
// as null from then on. Owned by the drawer; valid while its SDL_Renderer is.
#include <string>
#include <string_view>
#include <unordered_map>

struct SDL_Renderer;
struct SDL_Texture;

namespace platform {

class SdlTextures {
public:
    explicit SdlTextures(SDL_Renderer* renderer) : renderer(renderer) {}
    ~SdlTextures() { Clear(); }
    SdlTextures(const SdlTextures&) = delete;
    SdlTextures& operator=(const SdlTextures&) = delete;

    SDL_Texture* Get(std::string_view file);
    void Clear();
    size_t Count() const { return textures.size(); }

private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    SDL_Renderer* renderer;
    std::unordered_map<std::string, SDL_Texture*, Hash, std::equal_to<>> textures;
};

} // namespace platform
