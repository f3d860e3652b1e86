/*
 * Renders a Song in float and converts it to 16-bit at the end. RenderNote makes one mono note
 * with its envelope applied; Render adds pan, volume and velocity and mixes it into the loop,
 * wrapping at the end. The optional echo then runs over the finished mix, and scaling by the peak
 * comes last because only then is the loudest sample known. Noise seeds count up from 1 in note
 * order, so they are the same on every run.
 */
#include "tools/assetlib/MusicSynth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "tools/assetlib/WavWriter.h"

namespace tools {

namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
constexpr float kRate = static_cast<float>(WavWriter::kSampleRate);

// Note 69 is 440 Hz and every 12 notes double it, so 81 gives 880 Hz. The argument is a float so
// that vibrato can bend a note by part of a semitone.
float MidiHz(float midi) { return 440.0f * std::exp2((midi - 69.0f) / 12.0f); }

// Coefficient c for the filter step y += c * (x - y). The clamp keeps c strictly between 0 and 1,
// so the filter can't run away.
float OnePole(float cutoff) { return 1.0f - std::exp(-kTwoPi * std::clamp(cutoff, 10.0f, 20000.0f) / kRate); }

// Mono samples of one note; gate is how long the note is held, in seconds.
std::vector<float> RenderNote(const Instrument& in, int midi, float gate, unsigned seed) {
    std::vector<float> out;
    if (in.voice != Voice::Tone) {
        // Drums ignore the gate and ring for seven decay times, where the envelope is down to
        // about 0.0009, but for 2 s at most. A decay of 0.03 gives 0.21 s.
        const float len = std::min(in.decay * 7.0f, 2.0f);
        out.resize(static_cast<std::size_t>(len * kRate));
        Oscillator noise(Waveform::Noise, seed);
        Oscillator tone(Waveform::Sine, seed);
        float hp = 0.0f;
        for (std::size_t i = 0; i < out.size(); ++i) {
            const float t = static_cast<float>(i) / kRate;
            const float env = std::exp(-t / in.decay);
            float v = 0.0f;
            if (in.voice == Voice::Kick) {
                // The pitch starts 110 Hz above a base two octaves below the note and drops to it
                // quickly.
                v = tone.Next(MidiHz(static_cast<float>(midi) - 24.0f) + 110.0f * std::exp(-t * 35.0f));
            } else {
                float n = noise.Next(18000.0f);
                // hp follows the slow part of the noise; subtracting it leaves the part above the
                // cutoff, which makes this a high-pass filter.
                hp += OnePole(in.voice == Voice::Hat ? 6000.0f : 1200.0f) * (n - hp);
                n -= hp;
                v = in.voice == Voice::Hat ? n : 0.75f * n + 0.5f * tone.Next(185.0f) * std::exp(-t * 25.0f);
            }
            out[i] = v * env;
        }
        return out;
    }
    const float len = gate + in.release;
    out.resize(static_cast<std::size_t>(len * kRate));
    // The second oscillator gets another seed so that two noise voices don't produce the same
    // samples.
    Oscillator a(in.wave, seed), b(in.wave, seed + 1);
    // Detune is in cents: 1200 would double the frequency, and 0 leaves the second oscillator out
    // of the mix below.
    const float detune = std::exp2(in.detune / 1200.0f);
    float lp1 = 0.0f, lp2 = 0.0f;
    const float lpCoef = in.lowpass > 0.0f ? OnePole(in.lowpass) : 0.0f;
    float levelAtGate = 0.0f;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        float env;
        if (t < gate) {
            if (t < in.attack) env = t / in.attack;
            else env = in.sustain + (1.0f - in.sustain) * std::exp(-(t - in.attack) / in.decay);
            // Keeps the last level before the gate closes. The release starts from there, so a
            // note let go during its attack does not jump in level.
            levelAtGate = env;
        } else {
            env = in.release > 0.0f ? levelAtGate * (1.0f - (t - gate) / in.release) : 0.0f;
        }
        float semis = 0.0f;
        // Vibrato fades in so short notes stay clean.
        if (in.vibratoDepth != 0.0f)
            semis = in.vibratoDepth * std::min(t / 0.25f, 1.0f) * std::sin(kTwoPi * in.vibratoRate * t);
        const float f = MidiHz(static_cast<float>(midi) + semis);
        float v = a.Next(f, in.duty);
        if (in.detune != 0.0f) v = 0.5f * (v + b.Next(f * detune, in.duty));
        // Two equal low-pass stages in a row cut more steeply than one. A lowpass of 0 skips them.
        if (lpCoef > 0.0f) {
            lp1 += lpCoef * (v - lp1);
            lp2 += lpCoef * (lp1 - lp2);
            v = lp2;
        }
        out[i] = v * env;
    }
    // Short fades against clicks at either end.
    const std::size_t fade = std::min<std::size_t>(out.size() / 2, 64);
    // At most half the note, so the two ramps never overlap. The factor starts at 0, which makes
    // the first and last samples silent. An empty note has a fade of 0 and skips the loop.
    for (std::size_t i = 0; i < fade; ++i) {
        const float k = static_cast<float>(i) / static_cast<float>(fade);
        out[i] *= k;
        out[out.size() - 1 - i] *= k;
    }
    return out;
}

} // namespace

std::size_t MusicSynth::LoopFrames(const Song& song) {
    return static_cast<std::size_t>(std::llround(song.TotalSteps() * song.StepSeconds() * WavWriter::kSampleRate));
}

std::vector<std::int16_t> MusicSynth::Render(const Song& song) {
    const std::size_t frames = LoopFrames(song);
    std::vector<float> left(frames, 0.0f), right(frames, 0.0f);
    // Returning here also keeps the modulo by frames below from dividing by zero.
    if (frames == 0) return {};
    const double stepSec = song.StepSeconds();
    unsigned seed = 1;
    for (const Track& track : song.tracks) {
        const Instrument& in = song.instruments[static_cast<std::size_t>(track.instrument)];
        // Maps pan from [-1, 1] to an angle from 0 to a quarter turn. The centre gives each side
        // 0.707 and the squares of both gains always add up to the same power, so moving a sound
        // does not change its loudness.
        const float angle = (in.pan + 1.0f) * std::numbers::pi_v<float> / 4.0f;
        const float gainL = std::cos(angle) * in.volume, gainR = std::sin(angle) * in.volume;
        int stepBase = 0;
        for (int p : track.patterns) {
            const Pattern& pat = song.patterns[static_cast<std::size_t>(p)];
            for (const NoteEvent& ev : pat.notes) {
                // Computed from the step count each time, not by adding up rounded lengths, so
                // rounding errors don't pile up along the track.
                const auto start = static_cast<std::size_t>(std::llround((stepBase + ev.step) * stepSec * kRate));
                const auto gate = static_cast<float>(ev.length * stepSec);
                // An event without pitches plays the instrument's own note.
                std::vector<int> midis = ev.midi.empty() ? std::vector<int>{in.note} : ev.midi;
                for (int m : midis) {
                    const auto note = RenderNote(in, m, gate, seed++);
                    for (std::size_t i = 0; i < note.size(); ++i) {
                        // With 1000 frames, sample 150 of a note that starts at 900 lands on frame
                        // 50.
                        const std::size_t at = (start + i) % frames;
                        left[at] += note[i] * gainL * ev.velocity;
                        right[at] += note[i] * gainR * ev.velocity;
                    }
                }
            }
            stepBase += pat.steps;
        }
    }
    if (song.echoSteps > 0.0f) {
        // Ping-pong echo run over the loop twice, keeping the second pass, so the tail is already in the start.
        const auto delay = std::max<std::size_t>(1, static_cast<std::size_t>(song.echoSteps * stepSec * kRate));
        std::vector<float> ringL(delay, 0.0f), ringR(delay, 0.0f);
        std::vector<float> outL(frames), outR(frames);
        std::size_t r = 0;
        for (int pass = 0; pass < 2; ++pass) {
            for (std::size_t i = 0; i < frames; ++i) {
                const float dl = ringL[r], dr = ringR[r];
                outL[i] = left[i] + song.echoMix * dl;
                outR[i] = right[i] + song.echoMix * dr;
                // Each side's delay line is fed from the other side, which makes the echo
                // alternate. dl and dr were read before this write, so they are exactly delay
                // frames old.
                ringL[r] = right[i] + song.echoFeedback * dr;
                ringR[r] = left[i] + song.echoFeedback * dl;
                r = (r + 1) % delay;
            }
        }
        left.swap(outL);
        right.swap(outR);
    }
    float peak = 0.0f;
    for (std::size_t i = 0; i < frames; ++i) peak = std::max({peak, std::abs(left[i]), std::abs(right[i])});
    // One gain for both channels keeps the stereo balance. A peak of 0.5 gives 1.78; silence gives
    // 0 and avoids the division.
    const float gain = peak > 0.0f ? 0.89f / peak : 0.0f;
    std::vector<std::int16_t> out(frames * 2);
    for (std::size_t i = 0; i < frames; ++i) {
        out[2 * i] = WavWriter::ToPcm(left[i] * gain);
        out[2 * i + 1] = WavWriter::ToPcm(right[i] * gain);
    }
    return out;
}

} // namespace tools
