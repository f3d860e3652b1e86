#pragma once
// Decoded PCM: interleaved float samples in [-1, 1], 1 or 2 channels, immutable once made.
// Clips are shared (std::shared_ptr) by whoever plays them; a loader returns null on bad data
// after logging why.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace platform {

class AudioClip {
public:
    // The clip takes the samples as given; channels must be 1 or 2, sampleRate > 0 and the sample
    // count a whole number of frames (asserted; null with an error line in release builds).
    static std::shared_ptr<AudioClip> FromSamples(std::string name, std::vector<float> samples,
                                                  int channels, int sampleRate);
    // Reads a 16-bit PCM WAV or an OGG Vorbis file, told apart by its first bytes. The name is the
    // file name without its extension.
    static std::shared_ptr<AudioClip> LoadFile(const std::filesystem::path& path);
    // Same, from bytes in memory.
    static std::shared_ptr<AudioClip> LoadMemory(std::span<const uint8_t> bytes, std::string name);

    const std::string& Name() const { return name; }
    int Channels() const { return channels; }
    int SampleRate() const { return sampleRate; }
    int64_t Frames() const { return static_cast<int64_t>(samples.size()) / channels; }
    // Seconds.
    float Length() const { return static_cast<float>(static_cast<double>(Frames()) / sampleRate); }
    // Interleaved: frame f, channel c is Samples()[f * Channels() + c].
    std::span<const float> Samples() const { return samples; }

private:
    AudioClip(std::string name, std::vector<float> samples, int channels, int sampleRate);

    std::string name;
    std::vector<float> samples;
    int channels;
    int sampleRate;
};

} // namespace platform
