#pragma once
// Encodes a clip as OGG Vorbis (variable bit rate) through libvorbisenc. For the asset tools (music).
// quality runs from -0.1 (smallest) to 1.0 (best); 0.4 is about 128 kbit/s for stereo 44.1 kHz.
#include <cstdint>
#include <filesystem>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace platform {

class OggWriter {
public:
    // Empty, with an error line, when the encoder refuses the clip's format.
    static std::vector<uint8_t> Encode(const AudioClip& clip, float quality = 0.4f);
    // False, with an error line, when encoding fails or the file cannot be written.
    static bool WriteFile(const std::filesystem::path& path, const AudioClip& clip, float quality = 0.4f);
};

} // namespace platform
