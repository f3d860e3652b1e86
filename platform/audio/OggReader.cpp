/*
 * Decodes an Ogg Vorbis file held in memory into an AudioClip, using vorbisfile. Decode wraps the
 * bytes in a MemoryStream, which the decoder reads through the callbacks, checks the format, then
 * gathers interleaved float samples until the stream ends. The checks here log an error and return
 * null, while a limited number of damaged pages is skipped with a warning.
 */
#include "platform/audio/OggReader.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/Log.h"

namespace platform {

namespace {

// 20 minutes of 48 kHz audio: far beyond any track of the game, and a bound on what a small file
// that claims a huge length can make us allocate.
constexpr int64_t kMaxFrames = int64_t{48000} * 60 * 20;

// Borrows the caller's bytes. Both callbacks that move pos keep it within 0..bytes.size(), so the
// subtraction in ReadCallback cannot wrap.
struct MemoryStream {
    std::span<const uint8_t> bytes;
    size_t pos = 0;
};

size_t ReadCallback(void* ptr, size_t size, size_t count, void* source) {
    auto* s = static_cast<MemoryStream*>(source);
    if (size == 0) return 0;
    // Whole items only, as with fread: with 10 bytes left, size 4 and count 5, it copies 2 items
    // and leaves 2 bytes.
    size_t items = std::min(count, (s->bytes.size() - s->pos) / size);
    std::memcpy(ptr, s->bytes.data() + s->pos, items * size);
    s->pos += items * size;
    return items;
}

int SeekCallback(void* source, ogg_int64_t offset, int whence) {
    auto* s = static_cast<MemoryStream*>(source);
    ogg_int64_t base = 0;
    if (whence == SEEK_CUR) base = static_cast<ogg_int64_t>(s->pos);
    else if (whence == SEEK_END) base = static_cast<ogg_int64_t>(s->bytes.size());
    else if (whence != SEEK_SET) return -1;
    ogg_int64_t target = base + offset;
    // A target equal to the size is allowed, since vorbisfile seeks to the end to find the length.
    if (target < 0 || target > static_cast<ogg_int64_t>(s->bytes.size())) return -1;
    s->pos = static_cast<size_t>(target);
    return 0;
}

long TellCallback(void* source) { return static_cast<long>(static_cast<MemoryStream*>(source)->pos); }

// Closes the decoder on every way out.
struct VorbisFile {
    OggVorbis_File vf{};
    bool open = false;
    ~VorbisFile() {
        // A failed ov_open_callbacks cleans up after itself, so only an opened file is cleared.
        if (open) ov_clear(&vf);
    }
};

} // namespace

std::shared_ptr<AudioClip> OggReader::Decode(std::span<const uint8_t> bytes, std::string name) {
    MemoryStream stream{bytes, 0};
    // No close callback, as the bytes belong to the caller.
    ov_callbacks callbacks{ReadCallback, SeekCallback, nullptr, TellCallback};
    // Declared after stream, so it is destroyed first and ov_clear runs while the stream still
    // exists.
    VorbisFile file;
    int rc = ov_open_callbacks(&stream, &file.vf, nullptr, 0, callbacks);
    if (rc != 0) {
        Log::Error("OggReader::Decode ", name, ": not a readable Ogg Vorbis stream (error ", rc, ")");
        return nullptr;
    }
    file.open = true;

    const vorbis_info* info = ov_info(&file.vf, -1);
    if (!info || (info->channels != 1 && info->channels != 2) || info->rate <= 0 || info->rate > 384000) {
        Log::Error("OggReader::Decode ", name, ": only mono or stereo is supported (",
                   info ? info->channels : 0, " channels, ", info ? info->rate : 0, " Hz)");
        return nullptr;
    }
    const int channels = info->channels;
    const long rate = info->rate;

    std::vector<float> samples;
    ogg_int64_t total = ov_pcm_total(&file.vf, -1);
    // The claimed total only sizes the reservation, and may be negative on error; the loop counts
    // the real frames.
    if (total > 0) samples.reserve(static_cast<size_t>(std::min<int64_t>(total, kMaxFrames)) * channels);

    int64_t frames = 0;
    int holes = 0;
    for (;;) {
        float** pcm = nullptr;
        int link = 0;
        // Returns at most 4096 frames per channel, often fewer; 0 means the end.
        long got = ov_read_float(&file.vf, &pcm, 4096, &link);
        if (got == 0) break;
        if (got == OV_HOLE) {
            // Counted over the whole file: 64 holes are skipped, the 65th gives up.
            if (++holes > 64) {
                Log::Error("OggReader::Decode ", name, ": too many damaged pages");
                return nullptr;
            }
            Log::Warning("OggReader::Decode ", name, ": skipping a damaged page");
            continue;
        }
        if (got < 0) {
            Log::Error("OggReader::Decode ", name, ": damaged stream (error ", got, ")");
            return nullptr;
        }
        // Each link of a chained file has its own header, but a clip has one channel count and
        // rate, so every block is compared with the first link.
        const vorbis_info* linkInfo = ov_info(&file.vf, link);
        if (!linkInfo || linkInfo->channels != channels || linkInfo->rate != rate) {
            Log::Error("OggReader::Decode ", name, ": chained stream changes its format");
            return nullptr;
        }
        if (frames + got > kMaxFrames) {
            Log::Error("OggReader::Decode ", name, ": longer than ", kMaxFrames / 48000 / 60, " minutes");
            return nullptr;
        }
        // The decoder gives one array per channel; this interleaves them as L0 R0 L1 R1. Lossy
        // decoding can overshoot full scale, hence the clamp.
        for (long i = 0; i < got; ++i)
            for (int c = 0; c < channels; ++c) samples.push_back(std::clamp(pcm[c][i], -1.0f, 1.0f));
        frames += got;
    }
    if (frames == 0) {
        Log::Error("OggReader::Decode ", name, ": no audio frames");
        return nullptr;
    }
    return AudioClip::FromSamples(std::move(name), std::move(samples), channels, static_cast<int>(rate));
}

} // namespace platform
