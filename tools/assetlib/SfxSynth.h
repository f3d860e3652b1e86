#pragma once
// Renders one sound effect to mono 16-bit samples at WavWriter::kSampleRate; same params, same samples.
#include <cstdint>
#include <vector>

#include "tools/assetlib/SfxParams.h"

namespace tools {

class SfxSynth {
public:
    static std::vector<std::int16_t> Render(const SfxParams& params);
    // Envelope level at time t (seconds), 0..1 + punch.
    static float Envelope(const SfxParams& params, float t);
};

} // namespace tools
