// Animation files: the same text read as a clip and as an animator controller.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/Log.h"
#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimatorController.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = platform::Log::SetStderr(false);
    (void)quiet;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    if (auto clip = platform::AnimationClip::Parse(text, "Fuzz", "fuzz.json"))
        for (float t : {-1.0f, 0.0f, 0.5f, 1e9f}) (void)clip->WrapTime(t);
    (void)platform::AnimatorController::Parse(text, "Fuzz", "fuzz.json");
    return 0;
}
