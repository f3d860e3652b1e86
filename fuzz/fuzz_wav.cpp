// WAV files as the sound loader hands them over.
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/Log.h"
#include "platform/audio/WavReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = platform::Log::SetStderr(false);
    (void)quiet;
    (void)platform::WavReader::Decode(std::span<const uint8_t>(data, size), "fuzz.wav");
    return 0;
}
