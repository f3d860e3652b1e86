// Scene and template files through the engine's validator, with the engine's own components known.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/anim/AnimComponents.h"
#include "platform/audio/AudioComponents.h"
#include "platform/particles/ParticleComponents.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/render/RenderComponents.h"

namespace fs = std::filesystem;

namespace {

// A folder of this process's own, removed when the run ends.
struct ScratchDir {
    fs::path path = fs::temp_directory_path() / ("nr-fuzz-scene-" + std::to_string(getpid()));
    ~ScratchDir() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

void Validate(platform::Engine& engine, const fs::path& file, const uint8_t* data, size_t size) {
    {
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    (void)engine.ValidateFile(file);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool setup = [] {
        platform::Log::SetStderr(false);
        platform::RegisterRenderComponents();
        platform::RegisterAnimComponents();
        platform::RegisterPhysicsComponents();
        platform::RegisterAudioComponents();
        platform::RegisterParticleComponents();
        return true;
    }();
    (void)setup;
    static const ScratchDir scratch;
    const fs::path& root = scratch.path;
    static bool made = [&] {
        fs::create_directories(root / "scenes");
        fs::create_directories(root / "templates");
        return true;
    }();
    (void)made;
    platform::Engine engine;
    engine.SetAssetRoot(root);
    // The same text as a scene and as a template: the two read different top-level shapes.
    Validate(engine, root / "scenes" / "Fuzz.json", data, size);
    Validate(engine, root / "templates" / "Fuzz.json", data, size);
    return 0;
}
