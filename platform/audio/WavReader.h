#pragma once
// Decodes a RIFF/WAVE file of 16-bit PCM (mono or stereo) into a clip. Every read is bounds-checked:
// a truncated or malformed file, or another sample format, gives null and one error line.
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "platform/audio/AudioClip.h"

namespace platform {

class WavReader {
public:
    static std::shared_ptr<AudioClip> Decode(std::span<const uint8_t> bytes, std::string name);
};

} // namespace platform
