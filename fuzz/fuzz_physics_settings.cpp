// Physics settings files (gravity, layer collisions), read as the loader reads them.
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>

#include "platform/Log.h"
#include "platform/physics/PhysicsSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = platform::Log::SetStderr(false);
    (void)quiet;
    nlohmann::json j = nlohmann::json::parse(data, data + size, nullptr, false);
    if (j.is_discarded()) return 0;
    platform::PhysicsSettings settings;
    settings.Apply(j, "fuzz");
    for (int a = -1; a <= 32; ++a) (void)settings.LayerCollisionMask(a);
    return 0;
}
