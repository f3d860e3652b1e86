/*
 * Reads a song text line by line into a Song and stops at the first error, reported with file and
 * line. Tracks hold indices of instruments and patterns that FindByName looks up, so both must be
 * defined above the track that uses them. The helpers for instruments and pattern steps return an
 * error text, empty on success, and Parse adds the position. Checks that need the whole song, such
 * as its length, come after the last line.
 */
#include "tools/assetlib/NoteParser.h"

#include <algorithm>
#include <map>

#include "platform/Str.h"
#include "tools/assetlib/TextScan.h"

namespace tools {

namespace {

// Returns an index and not a pointer, because the vectors still grow while parsing and may move
// their items. -1 means not found.
template <class T> int FindByName(const std::vector<T>& items, std::string_view name) {
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].name == name) return static_cast<int>(i);
    return -1;
}

// Leaves out '*', which lets a track word such as "verse*4" be split at the star without doubt.
bool IsName(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    });
}

// Returns an error text, or empty on success.
std::string ParseInstrument(const std::vector<std::string>& w, Instrument& inst) {
    if (w.size() < 3) return "'inst' wants a name, a voice and key=value settings";
    if (!IsName(w[1])) return platform::Str("bad instrument name '", w[1], "'");
    inst.name = w[1];
    const std::string& v = w[2];
    // The drum voices set their own decay before the settings are read, so a decay given on the
    // line still wins.
    if (v == "kick") inst.voice = Voice::Kick, inst.decay = 0.18f;
    else if (v == "snare") inst.voice = Voice::Snare, inst.decay = 0.12f;
    else if (v == "hat") inst.voice = Voice::Hat, inst.decay = 0.03f;
    else if (auto wave = Oscillator::Parse(v)) inst.wave = *wave;
    else return platform::Str("unknown voice '", v, "' (sine square saw triangle noise kick snare hat)");
    // The pointers lead into inst, so a parsed value is stored straight in its field. std::less<>
    // lets the map be searched with a string_view.
    const std::map<std::string, float*, std::less<>> keys = {
        {"attack", &inst.attack}, {"decay", &inst.decay},     {"sustain", &inst.sustain},
        {"release", &inst.release}, {"volume", &inst.volume}, {"pan", &inst.pan},
        {"duty", &inst.duty},     {"vibrato", &inst.vibratoDepth}, {"vibrato_rate", &inst.vibratoRate},
        {"detune", &inst.detune}, {"lowpass", &inst.lowpass},
    };
    for (std::size_t i = 3; i < w.size(); ++i) {
        auto eq = w[i].find('=');
        if (eq == std::string::npos) return platform::Str("setting '", w[i], "' is not key=value");
        std::string_view key(w[i].data(), eq), value(w[i].data() + eq + 1, w[i].size() - eq - 1);
        // Handled apart from the map because its value is a note name and not a number.
        if (key == "note") {
            int n = NoteParser::NoteNumber(value);
            if (n < 0) return platform::Str("unknown note '", value, "'");
            inst.note = n;
            continue;
        }
        auto it = keys.find(key);
        if (it == keys.end()) return platform::Str("unknown setting '", key, "'");
        auto f = TextScan::Float(value);
        if (!f) return platform::Str("setting '", key, "' wants a number, not '", value, "'");
        *it->second = *f;
    }
    // Checked once all settings are in, so their order on the line does not matter. RenderNote
    // divides by decay, which is why 0 is refused there, while it handles an attack or release of
    // 0.
    if (inst.attack < 0 || inst.decay <= 0 || inst.release < 0) return "attack and release must be >= 0, decay > 0";
    if (inst.pan < -1 || inst.pan > 1) return "pan must be in [-1, 1]";
    return {};
}

// Appends the words of one line to the pattern, with pat.steps as the write position. The pattern
// may already hold steps from an earlier line, and then the new ones continue after them.
std::string ParsePatternSteps(const std::vector<std::string>& w, Pattern& pat) {
    for (std::size_t i = 2; i < w.size(); ++i) {
        const std::string& tok = w[i];
        // A bar line only helps the reader and takes no step.
        if (tok == "|") continue;
        if (tok == ".") {
            ++pat.steps;
            continue;
        }
        if (tok == "-") {
            // A hold is valid only if the last note ends exactly at the current step. A note of
            // length 1 at step 0 ends at 1, so "-" right after it makes it 2 long; after a rest
            // the position is 2 and the hold is refused. A hold that opens a continued line
            // lengthens the last note of the line before.
            if (pat.notes.empty() || pat.notes.back().step + pat.notes.back().length != pat.steps)
                return "'-' holds a note, but no note sounds before it";
            ++pat.notes.back().length;
            ++pat.steps;
            continue;
        }
        NoteEvent ev;
        ev.step = pat.steps;
        // Such a hit leaves midi empty, which makes the synth use the instrument's own note; "o"
        // plays it at half the velocity.
        if (tok == "x" || tok == "o") {
            ev.velocity = tok == "x" ? 1.0f : 0.5f;
        } else {
            std::string_view rest = tok;
            // Takes a chord apart at each plus sign: "C4+E4+G4" puts three notes into one event,
            // all on the same step.
            while (!rest.empty()) {
                auto plus = rest.find('+');
                std::string_view name = rest.substr(0, plus);
                int n = NoteParser::NoteNumber(name);
                if (n < 0) return platform::Str("unknown note '", name, "'");
                ev.midi.push_back(n);
                rest = plus == std::string_view::npos ? std::string_view{} : rest.substr(plus + 1);
            }
        }
        pat.notes.push_back(ev);
        ++pat.steps;
    }
    return {};
}

} // namespace

// Turns a letter, an optional '#' or 'b' and one octave digit from 0 to 8 into a MIDI number, or
// returns -1. A4 is 9 + 12 * 5 = 69 and Bb3 is 10 + 12 * 4 = 58. Cb4 gives 59, the same as B3.
// Valid names run from 11 to 120, so -1 can't be mistaken for a note.
int NoteParser::NoteNumber(std::string_view s) {
    static constexpr int kBase[] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G
    if (s.size() < 2 || s[0] < 'A' || s[0] > 'G') return -1;
    int n = kBase[s[0] - 'A'];
    std::size_t i = 1;
    if (s[i] == '#') ++n, ++i;
    else if (s[i] == 'b') --n, ++i;
    // The length test comes first and guards the reads of s[i]: for "C#", i is already 2, so the
    // name is refused before s[2] is touched.
    if (i + 1 != s.size() || s[i] < '0' || s[i] > '8') return -1;
    return n + 12 * (s[i] - '0' + 1);
}

NoteParser::Result NoteParser::Parse(std::string_view text, std::string_view fileName) {
    Song song;
    bool tempoSet = false;
    int lineNo = 0;
    // Captures lineNo by reference, so each error names the line being read at that moment.
    auto fail = [&](std::string_view why) { return Result{std::nullopt, TextScan::Where(fileName, lineNo, why)}; };
    std::size_t pos = 0;
    // The <= gives even an empty text one pass, so errors found after the loop have a line number
    // of at least 1.
    while (pos <= text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        ++lineNo;
        const auto w = TextScan::Words(text.substr(pos, end - pos));
        pos = end + 1;
        if (w.empty()) continue;
        const std::string& cmd = w[0];
        if (cmd == "tempo") {
            auto v = w.size() == 2 ? TextScan::Float(w[1]) : std::nullopt;
            if (!v || *v < 30 || *v > 300) return fail("'tempo' wants beats per minute in [30, 300]");
            song.tempo = *v;
            tempoSet = true;
        } else if (cmd == "steps_per_beat") {
            auto v = w.size() == 2 ? TextScan::Int(w[1]) : std::nullopt;
            if (!v || *v < 1 || *v > 8) return fail("'steps_per_beat' wants a whole number in [1, 8]");
            song.stepsPerBeat = *v;
        } else if (cmd == "echo") {
            const char* wants = "'echo' wants delay steps >= 0, feedback in [0, 0.9] and mix in [0, 1]";
            if (w.size() != 4) return fail(wants);
            const auto d = TextScan::Float(w[1]), fb = TextScan::Float(w[2]), mix = TextScan::Float(w[3]);
            if (!d || !fb || !mix || *d < 0 || *fb < 0 || *fb > 0.9f || *mix < 0 || *mix > 1) return fail(wants);
            song.echoSteps = *d;
            song.echoFeedback = *fb;
            song.echoMix = *mix;
        } else if (cmd == "inst") {
            Instrument inst;
            if (auto err = ParseInstrument(w, inst); !err.empty()) return fail(err);
            if (FindByName(song.instruments, inst.name) >= 0)
                return fail(platform::Str("instrument '", inst.name, "' is defined twice"));
            song.instruments.push_back(inst);
        } else if (cmd == "pat") {
            if (w.size() < 2 || !IsName(w[1])) return fail("'pat' wants a name and steps");
            // A known name continues its pattern, so a long one can be spread over several lines.
            int idx = FindByName(song.patterns, w[1]);
            if (idx < 0) {
                song.patterns.push_back(Pattern{w[1], 0, {}});
                idx = static_cast<int>(song.patterns.size()) - 1;
            }
            if (auto err = ParsePatternSteps(w, song.patterns[static_cast<std::size_t>(idx)]); !err.empty())
                return fail(err);
        } else if (cmd == "track") {
            if (w.size() < 3) return fail("'track' wants an instrument and patterns");
            Track track;
            track.line = lineNo;
            track.instrument = FindByName(song.instruments, w[1]);
            if (track.instrument < 0) return fail(platform::Str("instrument '", w[1], "' is not defined above"));
            for (std::size_t i = 2; i < w.size(); ++i) {
                std::string_view name = w[i];
                int times = 1;
                // "verse*4" adds the index of verse four times. The star is cut off before the
                // lookup, as pattern names can't contain one.
                if (auto star = name.find('*'); star != std::string_view::npos) {
                    auto n = TextScan::Int(name.substr(star + 1));
                    if (!n || *n < 1 || *n > 256) return fail(platform::Str("bad repeat in '", w[i], "'"));
                    times = *n;
                    name = name.substr(0, star);
                }
                int p = FindByName(song.patterns, name);
                if (p < 0) return fail(platform::Str("pattern '", name, "' is not defined above"));
                for (int k = 0; k < times; ++k) track.patterns.push_back(p);
            }
            // The first track has nothing to match. Later ones must last as long, since all tracks
            // share one loop.
            if (!song.tracks.empty() && song.TrackSteps(track) != song.TotalSteps())
                return fail(platform::Str("track lasts ", song.TrackSteps(track), " steps, the first track ",
                                          song.TotalSteps()));
            song.tracks.push_back(track);
        } else {
            return fail(platform::Str("unknown command '", cmd, "'"));
        }
    }
    if (!tempoSet) return fail("no 'tempo' line");
    // A track can exist and still have no steps, for example when its patterns hold only bar
    // lines.
    if (song.tracks.empty() || song.TotalSteps() == 0) return fail("no track with steps");
    const double seconds = song.TotalSteps() * song.StepSeconds();
    // The limit also bounds the buffers that rendering allocates for the loop.
    if (seconds > 120.0) return fail(platform::Str("the loop lasts ", static_cast<float>(seconds), " s, over 120 s"));
    return Result{song, {}};
}

} // namespace tools
