// Recorded input files: read one and play it to the end.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/Log.h"
#include "platform/input/InputPlayer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = platform::Log::SetStderr(false);
    (void)quiet;
    auto player = platform::InputPlayer::FromText(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz");
    if (!player) return 0;
    std::vector<platform::InputEvent> events;
    // A frame number far ahead is a long wait, not a long test.
    for (int frame = 0; frame < 4096 && !player->Finished(); ++frame) {
        (void)player->NextDelta();
        events.clear();
        player->NextFrame(events);
    }
    return 0;
}
