#pragma once
// Renders a Song to an interleaved stereo 16-bit loop at WavWriter::kSampleRate. Notes and echoes that ring
// past the end wrap to the start, so the file loops without a seam. Peak is normalised to about -1 dBFS.
#include <cstdint>
#include <vector>

#include "tools/assetlib/Song.h"

namespace tools {

class MusicSynth {
public:
    static std::vector<std::int16_t> Render(const Song& song);
    // Frames (samples per channel) of the loop.
    static std::size_t LoopFrames(const Song& song);
};

} // namespace tools
