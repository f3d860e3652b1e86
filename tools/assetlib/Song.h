#pragma once
// A parsed music loop: instruments, patterns of steps and the tracks that chain them. Times in steps of the grid.
#include <string>
#include <vector>

#include "tools/assetlib/Oscillator.h"

namespace tools {

enum class Voice { Tone, Kick, Snare, Hat };

struct Instrument {
    std::string name;
    Voice voice = Voice::Tone;
    Waveform wave = Waveform::Square;
    float attack = 0.005f;   // seconds
    float decay = 0.1f;      // seconds; for drums the time constant of the fall
    float sustain = 0.7f;    // level 0..1
    float release = 0.08f;   // seconds
    float volume = 0.5f;
    float pan = 0.0f;        // -1 left .. 1 right
    float duty = 0.5f;
    float vibratoDepth = 0.0f; // semitones
    float vibratoRate = 5.0f;  // Hz
    float detune = 0.0f;       // cents of a second oscillator; 0 = one oscillator
    float lowpass = 0.0f;      // Hz; 0 = off
    int note = 60;             // MIDI note played by an 'x' hit
};

struct NoteEvent {
    int step = 0;
    int length = 1;          // steps the note is held
    std::vector<int> midi;   // empty: a hit at the instrument's note
    float velocity = 1.0f;
};

struct Pattern {
    std::string name;
    int steps = 0;
    std::vector<NoteEvent> notes;
};

struct Track {
    int instrument = 0;
    std::vector<int> patterns; // indices into Song::patterns, played in turn
    int line = 0;              // where it was written, for messages
};

struct Song {
    float tempo = 120.0f;    // beats per minute
    int stepsPerBeat = 4;
    float echoSteps = 0.0f;  // 0 = no echo
    float echoFeedback = 0.3f;
    float echoMix = 0.25f;
    std::vector<Instrument> instruments;
    std::vector<Pattern> patterns;
    std::vector<Track> tracks;

    double StepSeconds() const { return 60.0 / tempo / stepsPerBeat; }
    int TrackSteps(const Track& t) const {
        int n = 0;
        for (int p : t.patterns) n += patterns[static_cast<std::size_t>(p)].steps;
        return n;
    }
    int TotalSteps() const { return tracks.empty() ? 0 : TrackSteps(tracks.front()); }
};

} // namespace tools
