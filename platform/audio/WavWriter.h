#pragma once
// Writes a clip as a 16-bit PCM WAV (samples clamped to [-1, 1], rounded). For the asset tools.
#include <cstdint>
#include <filesystem>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace platform {

class WavWriter {
public:
    static std::vector<uint8_t> Encode(const AudioClip& clip);
    // False, with an error line, when the file cannot be written.
    static bool WriteFile(const std::filesystem::path& path, const AudioClip& clip);
};

} // namespace platform
