#pragma once
// Encodes 16-bit PCM WAV (RIFF) files; samples are interleaved per channel, rate in Hz.
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace tools {

class WavWriter {
public:
    static constexpr int kSampleRate = 44100;

    // Clamps to [-1, 1] and scales to the 16-bit range.
    static std::int16_t ToPcm(float v);
    static std::vector<std::uint8_t> Encode(std::span<const std::int16_t> samples, int channels, int sampleRate);
    // Returns false (and logs) when the file cannot be written.
    static bool Write(const std::filesystem::path& path, std::span<const std::int16_t> samples, int channels,
                      int sampleRate);
};

} // namespace tools
