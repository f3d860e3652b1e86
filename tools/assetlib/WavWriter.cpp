/*
 * Converts float samples to 16-bit PCM and builds a WAV file in memory: a 44-byte header, then the
 * samples. Encode writes the header fields in file order through the Put helpers, and Write sends
 * the finished bytes to disk in one go.
 */
#include "tools/assetlib/WavWriter.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <fstream>

#include "platform/Log.h"

namespace tools {

namespace {
// WAV numbers are little-endian, so the lowest byte goes first on any machine: 44100 (0xAC44)
// becomes 44 AC 00 00.
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void Put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void PutTag(std::vector<std::uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(tag[i]));
}
} // namespace

std::int16_t WavWriter::ToPcm(float v) {
    // clamp would let NaN through, and lround has no defined result for it.
    if (!(v == v)) return 0; // NaN
    v = std::clamp(v, -1.0f, 1.0f);
    // Scaling by 32767 keeps both sides equal: 1 gives 32767 and -1 gives -32767.
    return static_cast<std::int16_t>(std::lround(v * 32767.0f));
}

std::vector<std::uint8_t> WavWriter::Encode(std::span<const std::int16_t> samples, int channels, int sampleRate) {
    assert((channels == 1 || channels == 2) && "WavWriter: only mono or stereo");
    assert(samples.size() % static_cast<std::size_t>(channels) == 0 && "WavWriter: partial frame");
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    // Bytes in one frame, that is one sample for each channel: 4 for stereo, which at 44100 Hz
    // makes 176400 bytes a second.
    const auto blockAlign = static_cast<std::uint16_t>(channels * 2);
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    // The RIFF size leaves out its own tag and size field, so it is the 44 header bytes less 8,
    // plus the data.
    Put32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 16);
    Put16(out, 1); // PCM
    Put16(out, static_cast<std::uint16_t>(channels));
    Put32(out, static_cast<std::uint32_t>(sampleRate));
    Put32(out, static_cast<std::uint32_t>(sampleRate) * blockAlign);
    Put16(out, blockAlign);
    Put16(out, 16);
    PutTag(out, "data");
    Put32(out, dataBytes);
    for (std::int16_t s : samples) Put16(out, static_cast<std::uint16_t>(s));
    return out;
}

bool WavWriter::Write(const std::filesystem::path& path, std::span<const std::int16_t> samples, int channels,
                      int sampleRate) {
    const auto bytes = Encode(samples, channels, sampleRate);
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A file that could not be opened ends up here too, since writing to a failed stream does
    // nothing and leaves it failed.
    if (!f) {
        platform::Log::Error("WavWriter::Write cannot write ", path.string());
        return false;
    }
    return true;
}

} // namespace tools
