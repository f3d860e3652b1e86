/*
 * Serialises a clip into a 44-byte WAVE header followed by its interleaved 16-bit samples, and on
 * request saves the result. Encode sizes the whole buffer first, then a Cursor fills it strictly
 * front to back, so the order of the calls is the file layout.
 */
#include "platform/audio/WavWriter.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include "platform/Log.h"

namespace platform {

namespace {

// Writes little-endian fields into a buffer sized up front (growing inserts trip GCC 12's
// overflow warnings at -O2).
struct Cursor {
    // Advances with each write and checks no bounds; the buffer has to hold everything written
    // through it.
    uint8_t* p;
    void U16(uint16_t v) {
        *p++ = static_cast<uint8_t>(v & 0xFF);
        *p++ = static_cast<uint8_t>(v >> 8);
    }
    void U32(uint32_t v) {
        for (int i = 0; i < 4; ++i) *p++ = static_cast<uint8_t>((v >> (8 * i)) & 0xFF);
    }
    void Tag(const char* tag) {
        for (int i = 0; i < 4; ++i) *p++ = static_cast<uint8_t>(tag[i]);
    }
};

} // namespace

std::vector<uint8_t> WavWriter::Encode(const AudioClip& clip) {
    const auto samples = clip.Samples();
    const auto channels = static_cast<uint16_t>(clip.Channels());
    const auto dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::vector<uint8_t> out(44 + static_cast<size_t>(dataBytes));
    Cursor c{out.data()};
    c.Tag("RIFF");
    // The RIFF size leaves out its own 8-byte tag and size: 44 - 8 = 36, plus the data.
    c.U32(36 + dataBytes);
    c.Tag("WAVE");
    c.Tag("fmt ");
    c.U32(16);
    c.U16(1); // PCM
    c.U16(channels);
    c.U32(static_cast<uint32_t>(clip.SampleRate()));
    // Bytes per second: 44100 Hz stereo gives 176400.
    c.U32(static_cast<uint32_t>(clip.SampleRate()) * channels * 2);
    c.U16(static_cast<uint16_t>(channels * 2));
    c.U16(16);
    c.Tag("data");
    c.U32(dataBytes);
    for (float s : samples) {
        float v = std::isnan(s) ? 0.0f : std::clamp(s, -1.0f, 1.0f);
        // 0.5 becomes 16384 and -1.0 becomes -32768, but 1.0 would scale to 32768, one more than
        // int16_t holds, hence the second clamp.
        c.U16(static_cast<uint16_t>(static_cast<int16_t>(std::lround(std::clamp(v * 32768.0f, -32768.0f, 32767.0f)))));
    }
    return out;
}

bool WavWriter::WriteFile(const std::filesystem::path& path, const AudioClip& clip) {
    std::vector<uint8_t> bytes = Encode(clip);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out || !out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
        Log::Error("WavWriter::WriteFile cannot write ", path.string());
        return false;
    }
    return true;
}

} // namespace platform
