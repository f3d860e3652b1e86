/*
 * Builds clips from raw samples, files or bytes in memory. LoadFile reads the whole file and
 * passes it to LoadMemory, which picks a decoder by the leading bytes. FromSamples checks the
 * format before it calls the private constructor, so Frames can divide by the channel count.
 */
#include "platform/audio/AudioClip.h"

#include <cassert>
#include <cstring>
#include <fstream>

#include "platform/Log.h"
#include "platform/audio/OggReader.h"
#include "platform/audio/WavReader.h"

namespace platform {

namespace {

// Larger files are not game audio; refusing them keeps a bad path from eating the memory.
constexpr std::uintmax_t kMaxFileBytes = 256u * 1024u * 1024u;

// The length is checked first, so short input never makes the comparison read past its end: "WAVE"
// at offset 8 needs at least 12 bytes.
bool StartsWith(std::span<const uint8_t> bytes, size_t offset, const char* magic) {
    size_t n = std::strlen(magic);
    return bytes.size() >= offset + n && std::memcmp(bytes.data() + offset, magic, n) == 0;
}

} // namespace

AudioClip::AudioClip(std::string name, std::vector<float> samples, int channels, int sampleRate)
    : name(std::move(name)), samples(std::move(samples)), channels(channels), sampleRate(sampleRate) {}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, std::vector<float> samples,
                                                  int channels, int sampleRate) {
    // The channel test comes first and short-circuits, so a count of 0 never reaches the modulo.
    // Five samples in stereo are refused as a broken frame.
    bool ok = (channels == 1 || channels == 2) && sampleRate > 0 && samples.size() % channels == 0;
    assert(ok && "AudioClip::FromSamples: channels must be 1 or 2, sampleRate > 0, whole frames");
    if (!ok) {
        Log::Error("AudioClip::FromSamples ", name, " rejected: channels=", channels,
                   " sampleRate=", sampleRate, " samples=", samples.size());
        return nullptr;
    }
    // Plain new is needed because make_shared cannot reach a private constructor.
    return std::shared_ptr<AudioClip>(new AudioClip(std::move(name), std::move(samples), channels, sampleRate));
}

std::shared_ptr<AudioClip> AudioClip::LoadFile(const std::filesystem::path& path) {
    std::error_code ec;
    std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec) {
        Log::Error("AudioClip::LoadFile cannot read ", path.string(), ": ", ec.message());
        return nullptr;
    }
    // Checked before the buffer is allocated, as the buffer takes its size from the file.
    if (size > kMaxFileBytes) {
        Log::Error("AudioClip::LoadFile ", path.string(), " is too large (", size, " bytes)");
        return nullptr;
    }
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    if (!in || !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size))) {
        Log::Error("AudioClip::LoadFile cannot read ", path.string());
        return nullptr;
    }
    return LoadMemory(bytes, path.stem().string());
}

std::shared_ptr<AudioClip> AudioClip::LoadMemory(std::span<const uint8_t> bytes, std::string name) {
    // RIFF is a container for other formats too, so the type at offset 8, after the four size
    // bytes, must also match.
    if (StartsWith(bytes, 0, "RIFF") && StartsWith(bytes, 8, "WAVE")) return WavReader::Decode(bytes, std::move(name));
    if (StartsWith(bytes, 0, "OggS")) return OggReader::Decode(bytes, std::move(name));
    Log::Error("AudioClip::LoadMemory ", name, " is neither WAV nor OGG (", bytes.size(), " bytes)");
    return nullptr;
}

} // namespace platform
