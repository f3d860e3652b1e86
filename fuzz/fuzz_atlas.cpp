// Atlas indexes as the asset pipeline writes them; the sprites go into a fresh engine's database.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/render/Sprites.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = platform::Log::SetStderr(false);
    (void)quiet;
    platform::Engine engine;
    platform::Sprites::LoadAtlasText(std::string_view(reinterpret_cast<const char*>(data), size), "art", "fuzz.json");
    (void)platform::Sprites::Find("ship");
    return 0;
}
