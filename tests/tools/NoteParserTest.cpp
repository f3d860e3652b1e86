/*
 * Feeds short note texts to the parser and checks the song or the exact error text, then renders
 * small songs and measures their samples. Error cases sit in a table that runs through one
 * parameterised test. The synth tests get their songs from ParseOk, so a parser failure shows up
 * there with its own message. Samples are judged by length, peak and loudness per side rather than
 * against stored audio.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "tools/assetlib/MusicSynth.h"
#include "tools/assetlib/NoteParser.h"

using tools::MusicSynth;
using tools::NoteParser;

namespace {

TEST(NoteParser, NoteNames) {
    // C4 is 60 and an octave is 12 apart, so C0 is 60 - 48 = 12 and A4 is 60 + 9 = 69. Sharp and
    // flat spellings of one key give one number. -1 answers an unknown letter, lower case, a
    // missing or two-digit octave and empty text.
    const std::pair<const char*, int> cases[] = {{"C4", 60}, {"A4", 69}, {"C#4", 61}, {"Db4", 61}, {"B3", 59},
                                                 {"C0", 12}, {"G8", 115}, {"H4", -1}, {"C", -1},   {"C44", -1},
                                                 {"c4", -1}, {"C#", -1},  {"", -1}};
    for (const auto& [name, number] : cases) EXPECT_EQ(NoteParser::NoteNumber(name), number) << name;
}

TEST(NoteParser, PatternsHoldsChordsAndRepeats) {
    const char* text = R"(tempo 100
inst lead saw attack=0.02 pan=-0.5
inst kick kick
pat a C4 - - . | E4+G4 . x o   # a chord, a hit and a soft hit
pat a - .                      # continues pattern a, the hold extends o
pat b x . . .
track lead a b*3
track kick b*3 a
)";
    auto r = NoteParser::Parse(text, "t.notes");
    ASSERT_TRUE(r.song) << r.error;
    const auto& s = *r.song;
    EXPECT_FLOAT_EQ(s.tempo, 100.0f);
    ASSERT_EQ(s.patterns.size(), 2u);
    const auto& a = s.patterns[0];
    // Bar lines take no step: the first line of a gives 8 steps and the second adds 2.
    EXPECT_EQ(a.steps, 10);
    ASSERT_EQ(a.notes.size(), 4u);
    EXPECT_EQ(a.notes[0].midi, std::vector<int>{60});
    EXPECT_EQ(a.notes[0].length, 3);
    EXPECT_EQ(a.notes[1].step, 4);
    EXPECT_EQ(a.notes[1].midi, (std::vector<int>{64, 67}));
    // An x is a hit without pitch, so its list of notes is empty.
    EXPECT_TRUE(a.notes[2].midi.empty());
    EXPECT_FLOAT_EQ(a.notes[3].velocity, 0.5f);
    // The o on step 7 is held by the '-' that opens the second line of a, on step 8.
    EXPECT_EQ(a.notes[3].length, 2);
    ASSERT_EQ(s.tracks.size(), 2u);
    // b*3 becomes three entries of pattern 1.
    EXPECT_EQ(s.tracks[0].patterns, (std::vector<int>{0, 1, 1, 1}));
    // 10 + 3 * 4 = 22; the kick track has the same patterns in another order, so the lengths
    // agree.
    EXPECT_EQ(s.TotalSteps(), 22);
    EXPECT_FLOAT_EQ(s.instruments[0].pan, -0.5f);
}

// name becomes part of the gtest case name, so it must be unique and hold no spaces or
// punctuation.
struct BadLine {
    const char* name;
    const char* text;
    const char* error;
};

class NoteParserErrors : public ::testing::TestWithParam<BadLine> {};

TEST_P(NoteParserErrors, RejectTheLineNamingFileAndLine) {
    auto r = NoteParser::Parse(GetParam().text, "boss.notes");
    EXPECT_FALSE(r.song);
    EXPECT_EQ(r.error, GetParam().error);
}

// Blank lines count towards the line number, as UnknownCommand shows. Faults of the whole song are
// reported one past the last line of text: NoTempo has three lines and reports 4. In UnequalTracks
// the later track is blamed, 2 steps against 2 * 2 = 4.
INSTANTIATE_TEST_SUITE_P(
    Cases, NoteParserErrors,
    ::testing::Values(
        BadLine{"UnknownNote", "tempo 120\ninst l sine\npat a C4 H5 .\n", "boss.notes:3: unknown note 'H5'"},
        BadLine{"BadChordPart", "tempo 120\npat a C4+X9\n", "boss.notes:2: unknown note 'X9'"},
        BadLine{"HoldAfterRest", "tempo 120\npat a C4 . -\n", "boss.notes:2: '-' holds a note, but no note sounds before it"},
        BadLine{"UnknownCommand", "tempo 120\n\nloop 4\n", "boss.notes:3: unknown command 'loop'"},
        BadLine{"TempoOutOfRange", "tempo 1000\n", "boss.notes:1: 'tempo' wants beats per minute in [30, 300]"},
        BadLine{"UnknownVoice", "tempo 120\ninst l organ\n",
                "boss.notes:2: unknown voice 'organ' (sine square saw triangle noise kick snare hat)"},
        BadLine{"SettingWithoutValue", "tempo 120\ninst l sine attack\n", "boss.notes:2: setting 'attack' is not key=value"},
        BadLine{"SettingNotANumber", "tempo 120\ninst l sine attack=fast\n",
                "boss.notes:2: setting 'attack' wants a number, not 'fast'"},
        BadLine{"UnknownSetting", "tempo 120\ninst l sine wobble=1\n", "boss.notes:2: unknown setting 'wobble'"},
        BadLine{"TrackBeforeInstrument", "tempo 120\npat a C4\ntrack l a\n", "boss.notes:3: instrument 'l' is not defined above"},
        BadLine{"TrackUnknownPattern", "tempo 120\ninst l sine\ntrack l a\n", "boss.notes:3: pattern 'a' is not defined above"},
        BadLine{"BadRepeat", "tempo 120\ninst l sine\npat a C4\ntrack l a*0\n", "boss.notes:4: bad repeat in 'a*0'"},
        BadLine{"UnequalTracks", "tempo 120\ninst l sine\npat a C4 .\ntrack l a*2\ntrack l a\n",
                "boss.notes:5: track lasts 2 steps, the first track 4"},
        BadLine{"NoTempo", "inst l sine\npat a C4\ntrack l a\n", "boss.notes:4: no 'tempo' line"},
        BadLine{"NoTrack", "tempo 120\n", "boss.notes:2: no track with steps"}),
    [](const auto& info) { return info.param.name; });

// Uses EXPECT because gtest's ASSERT macros cannot be used in a function that returns a value.
// After a failure the test goes on with an empty song.
tools::Song ParseOk(const std::string& text) {
    auto r = NoteParser::Parse(text, "t.notes");
    EXPECT_TRUE(r.song) << r.error;
    return r.song.value_or(tools::Song{});
}

TEST(MusicSynth, LoopLengthIsTheGridAndStereo) {
    // 8 steps of a 16th at 120 bpm = 1 s.
    auto song = ParseOk("tempo 120\ninst l square\npat a C4 - E4 - G4 - . .\ntrack l a\n");
    const auto samples = MusicSynth::Render(song);
    EXPECT_EQ(MusicSynth::LoopFrames(song), 44100u);
    // Each frame holds a left and a right sample.
    EXPECT_EQ(samples.size(), 2u * 44100u);
    EXPECT_EQ(samples, MusicSynth::Render(song)) << "rendering is deterministic";
    // Compares magnitudes, since the largest swing may be negative.
    const auto peak = *std::max_element(samples.begin(), samples.end(),
                                        [](auto a, auto b) { return std::abs(a) < std::abs(b); });
    EXPECT_NEAR(std::abs(peak), 0.89 * 32767, 400) << "normalised to about -1 dBFS";
}

TEST(MusicSynth, ReleaseAtTheEndWrapsToTheStart) {
    // The only note starts on the last step and rings out past the loop's end.
    auto song = ParseOk("tempo 120\ninst pad sine attack=0 release=0.3\npat a . . . . . . . C5\ntrack pad a\n");
    const auto s = MusicSynth::Render(song);
    int loudAtStart = 0;
    // Covers the first 0.1 s, 4410 frames of two samples. The pattern rests there, so loud samples
    // can only be the 0.3 s release carried over from the last step.
    for (std::size_t i = 0; i < 2 * 4410; ++i) loudAtStart = std::max(loudAtStart, std::abs(int{s[i]}));
    EXPECT_GT(loudAtStart, 3000) << "the tail must sound at the start of the loop";
}

TEST(MusicSynth, PanMovesTheVoice) {
    auto song = ParseOk("tempo 120\ninst l square pan=-1\npat a C4 - - -\ntrack l a\n");
    const auto s = MusicSynth::Render(song);
    long long left = 0, right = 0;
    // Even samples are left and odd ones right.
    for (std::size_t i = 0; i + 1 < s.size(); i += 2) left += std::abs(s[i]), right += std::abs(s[i + 1]);
    EXPECT_GT(left, 0);
    // With pan=-1 the right side must stay under a hundredth of the left.
    EXPECT_LT(right, left / 100);
}

} // namespace

namespace {

TEST(NoteParser, SharpIsANoteNotAComment) {
    // A # right after a note letter is a sharp, while one standing alone starts a comment, so the
    // C4 behind it adds no step. C#5 is 72 + 1 = 73 and F#5 is 72 + 6 = 78.
    auto r = NoteParser::Parse("tempo 120\ninst l sine\npat a F#4 C#5+F#5 . # a comment with C4\ntrack l a\n", "t.notes");
    ASSERT_TRUE(r.song) << r.error;
    ASSERT_EQ(r.song->patterns[0].steps, 3);
    EXPECT_EQ(r.song->patterns[0].notes[1].midi, (std::vector<int>{73, 78}));
}

} // namespace
