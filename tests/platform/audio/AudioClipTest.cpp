/*
 * Checks that sound clips survive a trip through files: samples are encoded as WAV or OGG, decoded
 * again through AudioClip, and compared with what went in. The WAV reader is also fed byte arrays
 * assembled here by hand, because the writer cannot produce the odd or broken layouts it has to
 * accept or refuse. Those arrays are built from the inside out: a format body, then chunks around
 * the bodies, then the RIFF header around the chunks. Rejected input must give a null clip and a
 * log line, which LogCapture collects, so a capture has to exist before the load it observes.
 * Tests that need real files share a fixture that owns a temporary directory.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/OggWriter.h"
#include "platform/audio/WavWriter.h"

using namespace platform;

namespace {

using Bytes = std::vector<uint8_t>;

// The first channel peaks at 0.5 and a second one at 0.25, so a reader that swaps or merges
// channels changes the result. The frame count is truncated: 0.25 s at 22050 Hz gives 5512 frames,
// not 5512.5, which is why length checks on the clip need a small tolerance.
std::shared_ptr<AudioClip> Sine(int channels, int rate, float seconds, float hz = 440.0f) {
    auto frames = static_cast<size_t>(seconds * rate);
    std::vector<float> s;
    for (size_t f = 0; f < frames; ++f)
        for (int c = 0; c < channels; ++c)
            s.push_back((c == 0 ? 0.5f : 0.25f) * std::sin(2.0f * std::numbers::pi_v<float> * hz * f / rate));
    return AudioClip::FromSamples("sine", std::move(s), channels, rate);
}

// Little-endian as RIFF requires, whatever the host's byte order. Bits above the low 16 are
// dropped.
void Put16(Bytes& b, uint32_t v) { b.insert(b.end(), {uint8_t(v), uint8_t(v >> 8)}); }
void Put32(Bytes& b, uint32_t v) { b.insert(b.end(), {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)}); }
// The id must have at least four characters, since exactly four are copied without looking for a
// terminator. The size field holds the body's own length and leaves the pad byte out: a 3-byte
// body is written with size 3 but takes 8 + 3 + 1 = 12 bytes. Passing pad as false leaves an odd
// chunk unpadded, as in a file that ends right after its data.
void PutChunk(Bytes& b, const char* id, const Bytes& body, bool pad = true) {
    b.insert(b.end(), id, id + 4);
    Put32(b, static_cast<uint32_t>(body.size()));
    b.insert(b.end(), body.begin(), body.end());
    if (pad && body.size() % 2) b.push_back(0);
}
// The plain 16-byte format body. Byte rate and block size are derived, so they agree with the
// other fields: mono 16-bit at 8000 Hz gives 16000 and 2. A test that wants them to disagree has
// to patch the bytes afterwards; the block size sits at offset 12.
Bytes Fmt(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits) {
    Bytes f;
    Put16(f, tag);
    Put16(f, channels);
    Put32(f, rate);
    Put32(f, rate * channels * bits / 8);
    Put16(f, static_cast<uint16_t>(channels * bits / 8));
    Put16(f, bits);
    return f;
}
// The size field counts everything after itself, which is the four bytes of "WAVE" plus the
// chunks. The file is therefore 8 bytes longer than the field says.
Bytes Riff(const Bytes& chunks) {
    Bytes b{'R', 'I', 'F', 'F'};
    Put32(b, static_cast<uint32_t>(chunks.size() + 4));
    b.insert(b.end(), {'W', 'A', 'V', 'E'});
    b.insert(b.end(), chunks.begin(), chunks.end());
    return b;
}
// Mono 16-bit frames 0, 16384 (0.5), -32768 (-1), 32767.
Bytes FourFrames() { return {0, 0, 0x00, 0x40, 0x00, 0x80, 0xFF, 0x7F}; }

// The directory is named after the running test alone, without its suite, so tests built on this
// fixture need distinct names if they are to run side by side.
class TempDir : public testing::Test {
protected:
    std::filesystem::path dir;
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("nr_audio_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what an interrupted run may have left behind; stale files could otherwise make a
        // load succeed that should not.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
};

using WavFiles = TempDir;

TEST_F(WavFiles, RoundTripThroughTheWriterKeepsFormatAndSamples) {
    struct Case {
        int channels;
        int rate;
    };
    // Mono and stereo at several rates, with the rate in the file name so that no case reads the
    // file of another.
    for (Case c : {Case{1, 22050}, Case{2, 44100}, Case{2, 8000}}) {
        SCOPED_TRACE(testing::Message() << c.channels << " ch " << c.rate << " Hz");
        auto clip = Sine(c.channels, c.rate, 0.25f);
        auto path = dir / ("tone" + std::to_string(c.rate) + ".wav");
        ASSERT_TRUE(WavWriter::WriteFile(path, *clip));
        auto back = AudioClip::LoadFile(path);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->Name(), "tone" + std::to_string(c.rate));
        EXPECT_EQ(back->Channels(), c.channels);
        EXPECT_EQ(back->SampleRate(), c.rate);
        EXPECT_EQ(back->Frames(), clip->Frames());
        // Truncating the frame count costs less than one frame. At 22050 Hz the clip is 5512 /
        // 22050 = 0.24998 s long, well inside the tolerance.
        EXPECT_NEAR(back->Length(), 0.25f, 1e-4f);
        // One 16-bit step is the most that quantizing may move a sample.
        for (size_t i = 0; i < clip->Samples().size(); ++i)
            ASSERT_NEAR(back->Samples()[i], clip->Samples()[i], 1.0f / 32768.0f) << "sample " << i;
    }
}

// The 16-bit range is lopsided: full scale down is -32768, which reads back as exactly -1, while
// full scale up is 32767 and reads back just under 1. NaN has no nearest value and must become
// silence.
TEST(WavWriter, ClampsOutOfRangeSamples) {
    auto clip = AudioClip::FromSamples("loud", {1.5f, -2.0f, std::nanf("")}, 1, 8000);
    auto back = AudioClip::LoadMemory(WavWriter::Encode(*clip), "loud");
    ASSERT_NE(back, nullptr);
    EXPECT_NEAR(back->Samples()[0], 32767.0f / 32768.0f, 1e-6f);
    EXPECT_EQ(back->Samples()[1], -1.0f);
    EXPECT_EQ(back->Samples()[2], 0.0f);
}

TEST(WavReader, AcceptsTheVariantsWritersProduce) {
    // The extensible layout: the 16 plain bytes, then a size field of 22 covering valid bits (2),
    // channel mask (4) and a 16-byte GUID. The real format tag is the GUID's first two bytes, so a
    // reader that stops at 0xFFFE would refuse a valid PCM file.
    Bytes extensible = Fmt(0xFFFE, 1, 8000, 16);
    Put16(extensible, 22); // extension size
    Put16(extensible, 16); // valid bits
    Put32(extensible, 4);  // channel mask
    Put16(extensible, 1);  // sub-format: PCM, then the rest of the GUID
    extensible.insert(extensible.end(), 14, 0);

    Bytes oddList;
    PutChunk(oddList, "fmt ", Fmt(1, 1, 8000, 16));
    // If the reader forgot the pad byte it would look for the next chunk one byte early and miss
    // "data".
    PutChunk(oddList, "LIST", Bytes{'a', 'b', 'c'}); // odd size, padded
    PutChunk(oddList, "data", FourFrames());

    Bytes ext;
    PutChunk(ext, "fmt ", extensible);
    PutChunk(ext, "data", FourFrames());

    Bytes wrongRiffSize = Riff(oddList);
    // Bytes 4 to 7 are the RIFF size. The clip must still load, so the reader may not depend on
    // that field matching the file.
    wrongRiffSize[4] = wrongRiffSize[5] = wrongRiffSize[6] = wrongRiffSize[7] = 0xFF;

    Bytes partialFrame;
    // Nine bytes in all: four whole 16-bit frames and one stray byte. The reader is expected to
    // drop the incomplete frame and keep the four before it.
    Bytes fiveBytes = FourFrames();
    fiveBytes.push_back(0x12);
    PutChunk(partialFrame, "fmt ", Fmt(1, 1, 8000, 16));
    PutChunk(partialFrame, "data", fiveBytes, /*pad=*/false);

    // The variants carry the same four frames, so one set of checks serves them. The values 16384
    // and -32768 divide by 32768 exactly, hence the exact comparisons.
    for (const Bytes& file : {Riff(oddList), Riff(ext), wrongRiffSize, Riff(partialFrame)}) {
        auto clip = AudioClip::LoadMemory(file, "variant");
        ASSERT_NE(clip, nullptr);
        ASSERT_EQ(clip->Frames(), 4);
        EXPECT_EQ(clip->Samples()[1], 0.5f);
        EXPECT_EQ(clip->Samples()[2], -1.0f);
    }
}

TEST(WavReader, RejectsBadFilesWithAnErrorLine) {
    struct Case {
        const char* what;
        Bytes file;
        const char* logged;
    };
    auto withFmt = [](const Bytes& fmt, const Bytes& data) {
        Bytes c;
        PutChunk(c, "fmt ", fmt);
        PutChunk(c, "data", data);
        return Riff(c);
    };
    Bytes truncatedData = withFmt(Fmt(1, 1, 8000, 16), FourFrames());
    // The chunk header still promises 8 data bytes while only 5 are left.
    truncatedData.resize(truncatedData.size() - 3);
    Bytes dataFirst;
    PutChunk(dataFirst, "data", FourFrames());
    PutChunk(dataFirst, "fmt ", Fmt(1, 1, 8000, 16));
    Bytes noData;
    PutChunk(noData, "fmt ", Fmt(1, 1, 8000, 16));
    Bytes hugeChunk;
    PutChunk(hugeChunk, "fmt ", Fmt(1, 1, 8000, 16));
    // The declared size is the largest 32-bit value with two bytes behind it. Adding it to an
    // offset in 32-bit arithmetic would wrap around and seem to fit.
    hugeChunk.insert(hugeChunk.end(), {'j', 'u', 'n', 'k', 0xFF, 0xFF, 0xFF, 0xFF, 1, 2});
    Bytes shortFmt;
    PutChunk(shortFmt, "fmt ", Bytes{1, 0, 1, 0});
    PutChunk(shortFmt, "data", FourFrames());
    Bytes badAlign = Fmt(1, 2, 8000, 16);
    // Stereo 16-bit frames take 4 bytes, so a block size of 3 contradicts the other fields.
    badAlign[12] = 3;

    const Case cases[] = {
        {"data cut short", truncatedData, "truncated data chunk"},
        {"data before fmt", Riff(dataFirst), "data chunk before fmt chunk"},
        {"no data", Riff(noData), "no data chunk"},
        {"chunk larger than the file", Riff(hugeChunk), "truncated chunk"},
        {"fmt too short", Riff(shortFmt), "truncated or malformed fmt chunk"},
        {"8-bit", withFmt(Fmt(1, 1, 8000, 8), FourFrames()), "only 16-bit PCM is supported (format 1, 8 bits)"},
        {"24-bit", withFmt(Fmt(1, 1, 8000, 24), Bytes(6, 0)), "only 16-bit PCM is supported (format 1, 24 bits)"},
        {"float", withFmt(Fmt(3, 1, 8000, 32), Bytes(8, 0)), "only 16-bit PCM is supported (format 3, 32 bits)"},
        {"three channels", withFmt(Fmt(1, 3, 8000, 16), Bytes(6, 0)), "only mono or stereo is supported (3 channels)"},
        {"zero rate", withFmt(Fmt(1, 1, 0, 16), FourFrames()), "bad sample rate"},
        {"block size lies", withFmt(badAlign, FourFrames()), "block size does not match"},
        {"empty data", withFmt(Fmt(1, 1, 8000, 16), {}), "no audio frames"},
        {"header only", Bytes{'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A', 'V', 'E'}, "no fmt chunk"},
        {"not audio", Bytes{'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '\n'},
         "AudioClip::LoadMemory bad is neither WAV nor OGG (12 bytes)"},
        {"nothing", Bytes{}, "neither WAV nor OGG"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        EXPECT_EQ(AudioClip::LoadMemory(c.file, "bad"), nullptr);
        // Exactly one line per bad file: the first problem ends the parse, and no outer layer
        // reports it a second time.
        ASSERT_EQ(log.Lines().size(), 1u) << log.Joined();
        EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
        EXPECT_TRUE(log.Contains(c.logged)) << log.Joined();
    }
}

TEST(WavReader, EveryTruncationFailsCleanly) {
    auto full = WavWriter::Encode(*Sine(2, 8000, 0.01f));
    // Stops one byte short of the full size, since the complete file does load. The lengths in
    // between cut through the RIFF header, the chunk headers and the samples.
    for (size_t n = 0; n < full.size(); ++n) {
        // An exact-size copy, so that a read past the end is a read past the allocation.
        Bytes cut(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(n));
        LogCapture log;
        ASSERT_EQ(AudioClip::LoadMemory(cut, "cut"), nullptr) << n << " bytes";
        ASSERT_EQ(log.Count(""), 1) << n << " bytes";
    }
}

TEST_F(WavFiles, LoadFileReadsTheContentNotTheExtensionAndReportsMissingFiles) {
    // WAV bytes under an .ogg name load only if the format is chosen by content.
    auto path = dir / "actually_wav.ogg";
    ASSERT_TRUE(WavWriter::WriteFile(path, *Sine(1, 8000, 0.1f)));
    EXPECT_NE(AudioClip::LoadFile(path), nullptr);

    LogCapture log;
    EXPECT_EQ(AudioClip::LoadFile(dir / "missing.wav"), nullptr);
    EXPECT_TRUE(log.Contains("AudioClip::LoadFile cannot read ")) << log.Joined();

    auto text = dir / "notes.wav";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is loaded.
    std::ofstream(text) << "not a sound";
    EXPECT_EQ(AudioClip::LoadFile(text), nullptr);
    EXPECT_TRUE(log.Contains("AudioClip::LoadMemory notes is neither WAV nor OGG")) << log.Joined();

    // The writer does not create missing parent directories; it reports failure through both its
    // result and the log.
    EXPECT_FALSE(WavWriter::WriteFile(dir / "no_such_dir" / "x.wav", *Sine(1, 8000, 0.1f)));
    EXPECT_TRUE(log.Contains("WavWriter::WriteFile cannot write ")) << log.Joined();
}

// Loudness of one channel of interleaved samples: start at the channel's index and step over the
// others. A channel without samples gives 0 instead of dividing by zero.
double Rms(std::span<const float> s, int channels, int channel) {
    double sum = 0;
    size_t n = 0;
    for (size_t i = channel; i < s.size(); i += channels, ++n) sum += double{s[i]} * s[i];
    return n ? std::sqrt(sum / n) : 0.0;
}

using OggFiles = TempDir;

TEST_F(OggFiles, RoundTripKeepsFormatLengthAndLoudness) {
    struct Case {
        int channels;
        int rate;
        float seconds;
    };
    // Vorbis is lossy, so samples cannot be compared one by one. Loudness can: a sine's RMS is its
    // peak over the square root of 2, about 0.354 for the first channel and 0.177 for the second.
    // The allowance of 0.02 is small enough to catch swapped channels.
    for (Case c : {Case{1, 22050, 0.5f}, Case{2, 44100, 0.3f}}) {
        SCOPED_TRACE(testing::Message() << c.channels << " ch " << c.rate << " Hz");
        auto clip = Sine(c.channels, c.rate, c.seconds);
        auto path = dir / "music.ogg";
        ASSERT_TRUE(OggWriter::WriteFile(path, *clip));
        auto back = AudioClip::LoadFile(path);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->Name(), "music");
        EXPECT_EQ(back->Channels(), c.channels);
        EXPECT_EQ(back->SampleRate(), c.rate);
        EXPECT_EQ(back->Frames(), clip->Frames()) << "the stream's end position trims the last block";
        for (int ch = 0; ch < c.channels; ++ch)
            EXPECT_NEAR(Rms(back->Samples(), c.channels, ch), Rms(clip->Samples(), c.channels, ch), 0.02)
                << "channel " << ch;
    }
}

TEST(OggReader, RejectsGarbageAndSurvivesTruncation) {
    auto encoded = OggWriter::Encode(*Sine(1, 22050, 0.5f));
    ASSERT_FALSE(encoded.empty());

    // The real Ogg signature comes first, so the bytes are handed to the Ogg decoder and not
    // turned away as an unknown format. The rest is a fixed pattern that wraps at 256, which makes
    // each run see the same garbage.
    Bytes garbage{'O', 'g', 'g', 'S'};
    for (int i = 0; i < 200; ++i) garbage.push_back(static_cast<uint8_t>(i * 37 + 11));
    {
        LogCapture log;
        EXPECT_EQ(AudioClip::LoadMemory(garbage, "garbage"), nullptr);
        EXPECT_TRUE(log.Contains("OggReader::Decode garbage: not a readable Ogg Vorbis stream")) << log.Joined();
    }
    // Cut anywhere: headers gone means an error, a cut in the audio means a shorter clip; never more.
    for (size_t n : {size_t{10}, size_t{100}, encoded.size() / 3, encoded.size() / 2, encoded.size() - 7}) {
        SCOPED_TRACE(n);
        Bytes cut(encoded.begin(), encoded.begin() + static_cast<std::ptrdiff_t>(n));
        LogCapture log;
        auto clip = AudioClip::LoadMemory(cut, "cut");
        // The uncut clip has 0.5 * 22050 = 11025 frames, the upper limit for whatever a cut stream
        // still yields.
        if (clip) EXPECT_LE(clip->Frames(), int64_t{11025});
        else EXPECT_TRUE(log.Contains("OggReader::Decode cut")) << log.Joined();
    }
}

} // namespace
