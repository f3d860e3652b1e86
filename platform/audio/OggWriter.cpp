/*
 * Turns a clip's interleaved float samples into a complete Ogg Vorbis stream in memory, and on
 * request into a file. Encode feeds the samples block by block to the analysis state, and after
 * each block Drain pulls the finished packets through the bitrate stage into the Ogg stream and
 * appends completed pages to the output. The three header packets have to go out before any audio,
 * and a zero-length write has to come last so the encoder gives up its tail.
 */
#include "platform/audio/OggWriter.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <fstream>

#include "platform/Log.h"

namespace platform {

namespace {

constexpr int kBlockFrames = 1024;

// Owns the libvorbis/libogg state and frees it on every way out.
struct Encoder {
    vorbis_info info{};
    vorbis_comment comment{};
    vorbis_dsp_state dsp{};
    vorbis_block block{};
    ogg_stream_state stream{};
    // The two flags record how far Encode got, so the early return for a refused format clears
    // only what was initialised.
    bool dspReady = false;
    bool streamReady = false;

    Encoder() {
        vorbis_info_init(&info);
        vorbis_comment_init(&comment);
    }
    ~Encoder() {
        if (streamReady) ogg_stream_clear(&stream);
        // Teardown reverses the set-up: the block was initialised from dsp, and dsp refers to
        // info, which therefore goes last.
        if (dspReady) {
            vorbis_block_clear(&block);
            vorbis_dsp_clear(&dsp);
        }
        vorbis_comment_clear(&comment);
        vorbis_info_clear(&info);
    }
};

void Append(std::vector<uint8_t>& out, const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

// Moves every finished packet into pages; flush forces out a partial page (headers, end of stream).
void Drain(Encoder& e, std::vector<uint8_t>& out) {
    ogg_packet packet;
    ogg_page page;
    // Gives 1 while enough samples are buffered for another block, and 0 once more input is
    // needed.
    while (vorbis_analysis_blockout(&e.dsp, &e.block) == 1) {
        // The null packet sends the result through the bitrate stage, from which the inner loop
        // collects it.
        vorbis_analysis(&e.block, nullptr);
        vorbis_bitrate_addblock(&e.block);
        while (vorbis_bitrate_flushpacket(&e.dsp, &packet) == 1) {
            ogg_stream_packetin(&e.stream, &packet);
            while (ogg_stream_pageout(&e.stream, &page) != 0) Append(out, page);
        }
    }
}

} // namespace

std::vector<uint8_t> OggWriter::Encode(const AudioClip& clip, float quality) {
    Encoder e;
    // NaN needs its own test, because its comparisons are all false and clamp would pass it
    // through.
    float q = std::isnan(quality) ? 0.4f : std::clamp(quality, -0.1f, 1.0f);
    if (vorbis_encode_init_vbr(&e.info, clip.Channels(), clip.SampleRate(), q) != 0) {
        Log::Error("OggWriter::Encode ", clip.Name(), ": the encoder does not take ", clip.Channels(), " channels at ",
                   clip.SampleRate(), " Hz");
        return {};
    }
    vorbis_comment_add_tag(&e.comment, "TITLE", clip.Name().c_str());
    vorbis_analysis_init(&e.dsp, &e.info);
    vorbis_block_init(&e.dsp, &e.block);
    e.dspReady = true;
    // The serial number only has to differ between streams chained in one file; a fixed one keeps
    // the tools' output reproducible.
    ogg_stream_init(&e.stream, 0x4E52);
    e.streamReady = true;

    std::vector<uint8_t> out;
    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&e.dsp, &e.comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&e.stream, &header);
    ogg_stream_packetin(&e.stream, &headerComment);
    ogg_stream_packetin(&e.stream, &headerCode);
    // Vorbis wants audio to begin on a fresh page, so the headers are flushed out even if their
    // page is not full.
    ogg_page page;
    while (ogg_stream_flush(&e.stream, &page) != 0) Append(out, page);

    const auto samples = clip.Samples();
    const int channels = clip.Channels();
    const int64_t frames = clip.Frames();
    for (int64_t start = 0; start < frames; start += kBlockFrames) {
        // 2500 frames go in as 1024, 1024 and 452.
        int n = static_cast<int>(std::min<int64_t>(kBlockFrames, frames - start));
        float** buffer = vorbis_analysis_buffer(&e.dsp, n);
        for (int i = 0; i < n; ++i)
            for (int c = 0; c < channels; ++c) {
                // Interleaved to planar: frame 5 of the right channel in a stereo clip is sample 5
                // * 2 + 1 = 11.
                float s = samples[static_cast<size_t>((start + i) * channels + c)];
                buffer[c][i] = std::isnan(s) ? 0.0f : std::clamp(s, -1.0f, 1.0f);
            }
        vorbis_analysis_wrote(&e.dsp, n);
        Drain(e, out);
    }
    vorbis_analysis_wrote(&e.dsp, 0); // end of stream
    Drain(e, out);
    while (ogg_stream_flush(&e.stream, &page) != 0) Append(out, page);
    return out;
}

bool OggWriter::WriteFile(const std::filesystem::path& path, const AudioClip& clip, float quality) {
    std::vector<uint8_t> bytes = Encode(clip, quality);
    // Encode has already logged the reason, and returning before the stream opens leaves an
    // existing file untruncated.
    if (bytes.empty()) return false;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out || !out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
        Log::Error("OggWriter::WriteFile cannot write ", path.string());
        return false;
    }
    return true;
}

} // namespace platform
