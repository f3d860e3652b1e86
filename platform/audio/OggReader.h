#pragma once
// Decodes an OGG Vorbis stream (mono or stereo) held in memory into a clip through libvorbisfile.
// Garbage, a damaged stream or a chained stream that changes its format gives null and an error line.
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "platform/audio/AudioClip.h"

namespace platform {

class OggReader {
public:
    static std::shared_ptr<AudioClip> Decode(std::span<const uint8_t> bytes, std::string name);
};

} // namespace platform
