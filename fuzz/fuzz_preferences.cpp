// The preferences file: each input is the file on disk, loaded (the durable file's check decides whether
// it is good, a bad one is set aside), read and saved again.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/Log.h"
#include "platform/PreferenceStore.h"

namespace fs = std::filesystem;

namespace {

// A folder of this process's own, removed when the run ends.
struct ScratchDir {
    fs::path path = fs::temp_directory_path() / ("nr-fuzz-prefs-" + std::to_string(getpid()));
    ~ScratchDir() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = platform::Log::SetStderr(false);
    (void)quiet;
    static const ScratchDir scratch;
    const fs::path& dir = scratch.path;
    fs::remove_all(dir);
    fs::create_directories(dir);
    {
        std::ofstream out(dir / "prefs.json", std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    platform::PreferenceStore store(dir);
    store.Load();
    (void)store.GetInt("coins");
    (void)store.GetFloat("volume");
    (void)store.GetString("name");
    store.SetInt("fuzz", 1);
    (void)store.Save();
    return 0;
}
