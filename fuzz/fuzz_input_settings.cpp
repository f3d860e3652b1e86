// Input settings files (axes and buttons).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/Log.h"
#include "platform/input/InputSettings.h"

// Nothing checks the parsed result: an input fails by crashing. The text is not null-terminated,
// so its length is its bound.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = platform::Log::SetStderr(false);
    (void)quiet;
    (void)platform::InputSettings::Parse(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz");
    return 0;
}
