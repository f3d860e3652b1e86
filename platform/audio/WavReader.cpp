/*
 * Parses a WAVE file from memory and turns its 16-bit samples into a float clip. Decode checks the
 * container header, walks the chunks until it has both the format and the sample data, validates
 * the format, then converts. The format chunk has to come before the data chunk, and the walk ends
 * at the first data chunk, so whatever follows it is not read. Every rejection logs a line and
 * returns null.
 */
#include "platform/audio/WavReader.h"

#include <cstring>
#include <optional>
#include <vector>

#include "platform/Log.h"

namespace platform {

namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatExtensible = 0xFFFE;

// Assembling the value from single bytes makes the result independent of the host's byte order and
// of the pointer's alignment.
uint16_t ReadU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t ReadU32(const uint8_t* p) {
    // Each byte is widened before its shift: as a plain int, a top byte of 0x80 or more would be
    // shifted into the sign bit.
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

struct Format {
    uint16_t tag = 0;
    uint16_t channels = 0;
    uint32_t sampleRate = 0;
    uint16_t blockAlign = 0;
    uint16_t bitsPerSample = 0;
};

std::shared_ptr<AudioClip> Fail(const std::string& name, const char* why) {
    Log::Error("WavReader::Decode ", name, ": ", why);
    return nullptr;
}

} // namespace

std::shared_ptr<AudioClip> WavReader::Decode(std::span<const uint8_t> bytes, std::string name) {
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return Fail(name, "not a RIFF/WAVE file");

    // The RIFF size is often wrong in the wild (streamed writers leave it 0 or huge), so chunks are
    // walked to the end of the bytes actually present instead.
    std::optional<Format> format;
    std::span<const uint8_t> data;
    // Kept apart from data because an empty data chunk is also an empty span; that case ends in
    // "no audio frames", not "no data chunk".
    bool haveData = false;
    size_t pos = 12;
    // pos starts at 12, within the checked size, and never moves past the end, so the subtraction
    // cannot wrap. Fewer than 8 leftover bytes cannot hold a chunk header and are ignored.
    while (bytes.size() - pos >= 8) {
        const uint8_t* header = bytes.data() + pos;
        // Held in 64 bits so that adding the pad byte to a size of 0xFFFFFFFF does not wrap to 0.
        uint64_t chunkSize = ReadU32(header + 4);
        pos += 8;
        uint64_t remaining = bytes.size() - pos;
        if (std::memcmp(header, "fmt ", 4) == 0) {
            if (chunkSize < 16 || chunkSize > remaining) return Fail(name, "truncated or malformed fmt chunk");
            const uint8_t* f = bytes.data() + pos;
            Format fm;
            fm.tag = ReadU16(f);
            fm.channels = ReadU16(f + 2);
            fm.sampleRate = ReadU32(f + 4);
            fm.blockAlign = ReadU16(f + 12);
            fm.bitsPerSample = ReadU16(f + 14);
            // WAVE_FORMAT_EXTENSIBLE carries the real format in the first two bytes of its sub-format GUID.
            if (fm.tag == kFormatExtensible) {
                // The sub-format GUID starts at offset 24 and fills the last 16 bytes of the
                // 40-byte chunk.
                if (chunkSize < 40) return Fail(name, "truncated extensible fmt chunk");
                fm.tag = ReadU16(f + 24);
            }
            format = fm;
        } else if (std::memcmp(header, "data", 4) == 0) {
            if (!format) return Fail(name, "data chunk before fmt chunk");
            if (chunkSize > remaining) return Fail(name, "truncated data chunk");
            data = bytes.subspan(pos, static_cast<size_t>(chunkSize));
            haveData = true;
            break;
        } else if (chunkSize > remaining) {
            return Fail(name, "truncated chunk");
        }
        // Chunks are padded to an even size; a missing pad byte at the very end is tolerated.
        uint64_t advance = chunkSize + (chunkSize & 1u);
        // A 5-byte chunk advances pos by 6; if just 5 bytes remain, pos stops at the end.
        pos += static_cast<size_t>(advance < remaining ? advance : remaining);
    }
    if (!format) return Fail(name, "no fmt chunk");
    if (!haveData) return Fail(name, "no data chunk");

    const Format& fm = *format;
    if (fm.tag != kFormatPcm || fm.bitsPerSample != 16) {
        Log::Error("WavReader::Decode ", name, ": only 16-bit PCM is supported (format ", fm.tag, ", ",
                   fm.bitsPerSample, " bits)");
        return nullptr;
    }
    if (fm.channels != 1 && fm.channels != 2) {
        Log::Error("WavReader::Decode ", name, ": only mono or stereo is supported (", fm.channels, " channels)");
        return nullptr;
    }
    if (fm.sampleRate == 0 || fm.sampleRate > 384000) return Fail(name, "bad sample rate");
    // With 1 or 2 channels this leaves a block size of 2 or 4, so the divisions below cannot
    // divide by zero.
    if (fm.blockAlign != fm.channels * 2) return Fail(name, "block size does not match the channels");

    // 10 data bytes in stereo give 2 frames, and the odd 2 bytes are dropped with a warning.
    size_t frames = data.size() / fm.blockAlign;
    if (frames == 0) return Fail(name, "no audio frames");
    if (data.size() % fm.blockAlign != 0)
        Log::Warning("WavReader::Decode ", name, ": dropping a partial frame at the end");

    std::vector<float> samples(frames * fm.channels);
    for (size_t i = 0; i < samples.size(); ++i) {
        auto v = static_cast<int16_t>(ReadU16(data.data() + i * 2));
        // -32768 becomes exactly -1.0 and 32767 becomes about 0.99997, so no sample leaves [-1,
        // 1).
        samples[i] = static_cast<float>(v) / 32768.0f;
    }
    return AudioClip::FromSamples(std::move(name), std::move(samples), fm.channels, static_cast<int>(fm.sampleRate));
}

} // namespace platform
