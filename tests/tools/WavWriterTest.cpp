/*
 * Encodes generated samples as WAV and reads the header and data back through little-endian
 * helpers, so the byte layout itself is checked. The conversion from float to 16-bit samples is
 * tested separately.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "tools/assetlib/WavWriter.h"

using tools::WavWriter;

namespace {

std::uint32_t U32(const std::vector<std::uint8_t>& b, std::size_t at) {
    // The top byte is widened to unsigned before the shift, because as a promoted int a value of
    // 128 or more would reach the sign bit. Four bytes must exist from the given position.
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (std::uint32_t{b[at + 3]} << 24);
}
std::uint16_t U16(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}
std::string Tag(const std::vector<std::uint8_t>& b, std::size_t at) {
    return std::string(reinterpret_cast<const char*>(&b[at]), 4);
}

struct HeaderCase {
    int channels;
    int rate;
    std::size_t frames;
};

class WavHeader : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(WavHeader, FieldsMatchTheSamples) {
    const auto c = GetParam();
    std::vector<std::int16_t> samples(c.frames * c.channels);
    // Gives samples of both signs: index 0 yields -1000 and index 28 yields 36.
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<std::int16_t>(i * 37 - 1000);
    const auto bytes = WavWriter::Encode(samples, c.channels, c.rate);

    // Must hold before going on, as the reads below index the bytes unchecked.
    ASSERT_EQ(bytes.size(), 44 + samples.size() * 2);
    EXPECT_EQ(Tag(bytes, 0), "RIFF");
    // The RIFF size excludes its own tag and size field: 441 mono samples make 926 bytes and a
    // stored 918.
    EXPECT_EQ(U32(bytes, 4), bytes.size() - 8);
    EXPECT_EQ(Tag(bytes, 8), "WAVE");
    EXPECT_EQ(Tag(bytes, 12), "fmt ");
    EXPECT_EQ(U32(bytes, 16), 16u);
    EXPECT_EQ(U16(bytes, 20), 1u); // PCM
    EXPECT_EQ(U16(bytes, 22), c.channels);
    EXPECT_EQ(U32(bytes, 24), static_cast<std::uint32_t>(c.rate));
    EXPECT_EQ(U32(bytes, 28), static_cast<std::uint32_t>(c.rate * c.channels * 2));
    EXPECT_EQ(U16(bytes, 32), c.channels * 2);
    EXPECT_EQ(U16(bytes, 34), 16u);
    EXPECT_EQ(Tag(bytes, 36), "data");
    EXPECT_EQ(U32(bytes, 40), samples.size() * 2);
    // Samples little-endian, in order.
    for (std::size_t i = 0; i < samples.size(); ++i)
        ASSERT_EQ(static_cast<std::int16_t>(U16(bytes, 44 + 2 * i)), samples[i]) << "sample " << i;
}

// The case with zero frames must still give a complete 44-byte header.
INSTANTIATE_TEST_SUITE_P(Layouts, WavHeader,
                         ::testing::Values(HeaderCase{1, 44100, 441}, HeaderCase{2, 44100, 1000},
                                           HeaderCase{1, 22050, 0}, HeaderCase{2, 48000, 3}));

// Both signs scale by 32767, so -1 gives -32767, not -32768. 0.5 gives 16383.5, which rounds to
// 16384.
TEST(WavWriter, ToPcmClampsAndRounds) {
    EXPECT_EQ(WavWriter::ToPcm(0.0f), 0);
    EXPECT_EQ(WavWriter::ToPcm(1.0f), 32767);
    EXPECT_EQ(WavWriter::ToPcm(-1.0f), -32767);
    EXPECT_EQ(WavWriter::ToPcm(4.0f), 32767);
    EXPECT_EQ(WavWriter::ToPcm(-4.0f), -32767);
    EXPECT_EQ(WavWriter::ToPcm(0.5f), 16384);
    EXPECT_EQ(WavWriter::ToPcm(std::numeric_limits<float>::quiet_NaN()), 0);
}

} // namespace
