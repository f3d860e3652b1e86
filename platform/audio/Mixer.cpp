/*
 * Mixes a fixed pool of voices into stereo blocks. Play fills a free slot and returns its index
 * and generation as the id; later calls look that id up with Find, which refuses it once the voice
 * has ended. Mix sums the voices through MixVoice, then applies master volume, limiter and peak
 * measurement in that order. Ending a voice only marks it, and ReleaseEnded drops the clip
 * afterwards. The private helpers take no lock: the public method calling them must hold the
 * mutex, which is not recursive.
 */
#include "platform/audio/Mixer.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/Log.h"

namespace platform {

namespace {

constexpr int kScratchFrames = 512;

// NaN becomes 0, which lies inside each range used here; infinities clamp to the nearer limit.
float Sanitise(float v, float lo, float hi) { return std::isnan(v) ? 0.0f : std::clamp(v, lo, hi); }

} // namespace

// The minimum of one voice holds with asserts compiled out too; Play's modulo by the voice count
// depends on it.
Mixer::Mixer(int outputRate, int voiceCount)
    : outputRate(outputRate), voices(static_cast<size_t>(std::max(voiceCount, 1))), limiter(std::max(outputRate, 1)),
      scratch(kScratchFrames * 2) {
    assert(outputRate > 0 && "Mixer: the output rate must be positive");
    assert(voiceCount > 0 && "Mixer: a mixer needs at least one voice");
}

Mixer::Voice* Mixer::Find(VoiceId id) {
    if (id.index >= voices.size()) return nullptr;
    Voice& v = voices[id.index];
    // The generation check stops an old id from steering a newer voice that has taken over the
    // slot.
    return v.alive && v.generation == id.generation ? &v : nullptr;
}

const Mixer::Voice* Mixer::Find(VoiceId id) const { return const_cast<Mixer*>(this)->Find(id); }

void Mixer::SetStep(Voice& v) const {
    // A 44100 Hz clip at pitch 2 on a 48000 Hz mixer moves 1.8375 clip frames per output frame.
    // Needs the voice's clip and pitch set first, and must run again when the pitch changes.
    v.step = static_cast<double>(v.pitch) * v.clip->SampleRate() / outputRate;
}

// Keeps the clip: this may run on the audio thread, where the last reference must not be dropped.
void Mixer::End(Voice& v) {
    v.alive = false;
    // Makes every id given out for this voice stale at once: after slot 3 ends generation 1, an id
    // of {3, 1} no longer matches.
    ++v.generation;
}

void Mixer::ReleaseEnded() {
    // Only dead slots lose their clip, so a voice returned by Find has one to read.
    for (Voice& v : voices)
        if (!v.alive && v.clip) v.clip.reset();
}

VoiceId Mixer::Play(std::shared_ptr<const AudioClip> clip, const VoiceParams& params) {
    if (!clip || clip->Frames() == 0) {
        Log::Warning("Mixer::Play no clip to play");
        return {};
    }
    std::lock_guard lock(mutex);
    ReleaseEnded();
    const auto n = static_cast<uint32_t>(voices.size());
    for (uint32_t k = 0; k < n; ++k) {
        // The search starts just past the slot filled last and makes one full lap: with 4 voices
        // and cursor 3 it tries 3, 0, 1, 2. Busy voices are not stolen.
        uint32_t index = (cursor + k) % n;
        Voice& v = voices[index];
        if (v.alive) continue;
        cursor = (index + 1) % n;
        v.clip = std::move(clip);
        v.volume = Sanitise(params.volume, 0.0f, 1.0f);
        v.pitch = Sanitise(params.pitch, 0.0f, kMaxPitch);
        v.pan = Sanitise(params.pan, -1.0f, 1.0f);
        v.loop = params.loop;
        v.paused = params.paused;
        v.alive = true;
        SetStep(v);
        const double frames = static_cast<double>(v.clip->Frames());
        double start = std::max(0.0, std::isnan(params.startTime) ? 0.0 : double{params.startTime} * v.clip->SampleRate());
        // Starting 3 s into a looping 2 s clip at 48000 Hz wraps frame 144000 to 48000, that is 1
        // s. Without looping the voice is parked at the end and finishes when it is next mixed.
        v.position = start >= frames ? (v.loop ? std::fmod(start, frames) : frames) : start;
        return VoiceId{index, v.generation};
    }
    // The clip is moved from only when a slot is found, so its name can still be read here.
    Log::Warning("Mixer::Play every voice is busy, dropping ", clip->Name());
    return {};
}

void Mixer::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volume, float pitch) {
    Play(std::move(clip), VoiceParams{.volume = volume, .pitch = pitch});
}

void Mixer::Stop(VoiceId id) {
    std::lock_guard lock(mutex);
    if (Voice* v = Find(id)) End(*v);
    // Also frees the clips of voices that ended by themselves during Mix.
    ReleaseEnded();
}

void Mixer::StopAll() {
    std::lock_guard lock(mutex);
    for (Voice& v : voices)
        if (v.alive) End(v);
    ReleaseEnded();
}

bool Mixer::IsAlive(VoiceId id) const {
    std::lock_guard lock(mutex);
    return Find(id) != nullptr;
}

bool Mixer::IsPlaying(VoiceId id) const {
    std::lock_guard lock(mutex);
    const Voice* v = Find(id);
    return v && !v->paused;
}

bool Mixer::IsPaused(VoiceId id) const {
    std::lock_guard lock(mutex);
    const Voice* v = Find(id);
    return v && v->paused;
}

int Mixer::AliveVoices() const {
    std::lock_guard lock(mutex);
    return static_cast<int>(std::count_if(voices.begin(), voices.end(), [](const Voice& v) { return v.alive; }));
}

void Mixer::SetPaused(VoiceId id, bool paused) {
    std::lock_guard lock(mutex);
    if (Voice* v = Find(id)) v->paused = paused;
}

void Mixer::SetVolume(VoiceId id, float volume) {
    std::lock_guard lock(mutex);
    if (Voice* v = Find(id)) v->volume = Sanitise(volume, 0.0f, 1.0f);
}

float Mixer::Volume(VoiceId id) const {
    std::lock_guard lock(mutex);
    const Voice* v = Find(id);
    return v ? v->volume : 0.0f;
}

void Mixer::SetPitch(VoiceId id, float pitch) {
    std::lock_guard lock(mutex);
    if (Voice* v = Find(id)) {
        v->pitch = Sanitise(pitch, 0.0f, kMaxPitch);
        SetStep(*v);
    }
}

float Mixer::Pitch(VoiceId id) const {
    std::lock_guard lock(mutex);
    const Voice* v = Find(id);
    return v ? v->pitch : 0.0f;
}

void Mixer::SetPan(VoiceId id, float pan) {
    std::lock_guard lock(mutex);
    if (Voice* v = Find(id)) v->pan = Sanitise(pan, -1.0f, 1.0f);
}

float Mixer::Pan(VoiceId id) const {
    std::lock_guard lock(mutex);
    const Voice* v = Find(id);
    return v ? v->pan : 0.0f;
}

void Mixer::SetLoop(VoiceId id, bool loop) {
    std::lock_guard lock(mutex);
    if (Voice* v = Find(id)) v->loop = loop;
}

bool Mixer::IsLooping(VoiceId id) const {
    std::lock_guard lock(mutex);
    const Voice* v = Find(id);
    return v && v->loop;
}

float Mixer::Time(VoiceId id) const {
    std::lock_guard lock(mutex);
    const Voice* v = Find(id);
    // Divides by the clip's own rate, so this is a place in the clip and not elapsed time: at
    // pitch 2 it runs twice as fast.
    return v ? static_cast<float>(v->position / v->clip->SampleRate()) : 0.0f;
}

void Mixer::SetTime(VoiceId id, float seconds) {
    std::lock_guard lock(mutex);
    Voice* v = Find(id);
    if (!v) return;
    const double frames = static_cast<double>(v->clip->Frames());
    double pos = std::isnan(seconds) ? 0.0 : std::max(0.0, double{seconds} * v->clip->SampleRate());
    // Same rule as in Play: loops wrap, others stop at the end.
    v->position = pos >= frames ? (v->loop ? std::fmod(pos, frames) : frames) : pos;
}

std::shared_ptr<const AudioClip> Mixer::Clip(VoiceId id) const {
    std::lock_guard lock(mutex);
    const Voice* v = Find(id);
    return v ? v->clip : nullptr;
}

void Mixer::SetMasterVolume(float volume) {
    std::lock_guard lock(mutex);
    masterVolume = Sanitise(volume, 0.0f, 1.0f);
}

float Mixer::MasterVolume() const {
    std::lock_guard lock(mutex);
    return masterVolume;
}

void Mixer::MixVoice(Voice& v, float* out, int frames) {
    const AudioClip& clip = *v.clip;
    const float* s = clip.Samples().data();
    const int64_t count = clip.Frames();
    const double end = static_cast<double>(count);
    // Balance: the far side fades out, the near side stays at full volume, so centre is unity gain.
    const float gainL = v.volume * (v.pan > 0.0f ? 1.0f - v.pan : 1.0f);
    // At volume 0.8 and pan 0.25 the left gain is 0.6 and the right stays 0.8.
    const float gainR = v.volume * (v.pan < 0.0f ? 1.0f + v.pan : 1.0f);
    const bool stereo = clip.Channels() == 2;
    double pos = v.position;
    for (int i = 0; i < frames; ++i) {
        // Tested before the samples are read, which keeps i0 below count.
        if (pos >= end) {
            if (!v.loop) {
                End(v);
                break;
            }
            // A step can jump past a short clip more than once, so one subtraction would not do:
            // in a 3-frame clip, position 2 plus step 8 is 10, which wraps to 1.
            pos = std::fmod(pos, end);
        }
        const auto i0 = static_cast<int64_t>(pos);
        const auto frac = static_cast<float>(pos - static_cast<double>(i0));
        // The last frame of a loop blends towards frame 0, which keeps the seam smooth; otherwise
        // it blends with itself, as there is nothing after it.
        const int64_t i1 = i0 + 1 < count ? i0 + 1 : (v.loop ? 0 : i0);
        if (stereo) {
            // At position 10.25 this is three quarters of frame 10 and one quarter of frame 11.
            float l = s[2 * i0] + (s[2 * i1] - s[2 * i0]) * frac;
            float r = s[2 * i0 + 1] + (s[2 * i1 + 1] - s[2 * i0 + 1]) * frac;
            out[2 * i] += l * gainL;
            out[2 * i + 1] += r * gainR;
        } else {
            float m = s[i0] + (s[i1] - s[i0]) * frac;
            out[2 * i] += m * gainL;
            out[2 * i + 1] += m * gainR;
        }
        pos += v.step;
    }
    v.position = pos;
    // A one-shot whose last frame fell on the end of this block is over now, not a block later.
    if (v.alive && pos >= end) {
        // Wrapping now keeps Time below the clip's length between blocks.
        if (v.loop) v.position = std::fmod(pos, end);
        else End(v);
    }
}

void Mixer::Mix(float* out, int frames) {
    if (frames <= 0) return;
    std::fill(out, out + 2 * static_cast<size_t>(frames), 0.0f);
    std::lock_guard lock(mutex);
    // Pitch 0 freezes a voice where it is. Volume is not tested, so a muted voice still advances
    // and ends on time.
    for (Voice& v : voices)
        if (v.alive && !v.paused && v.pitch > 0.0f) MixVoice(v, out, frames);
    const size_t samples = 2 * static_cast<size_t>(frames);
    // Applied before the limiter, so a sum peaking at 1.6 under a master volume of 0.5 reaches it
    // as 0.8, below its threshold.
    if (masterVolume != 1.0f)
        for (size_t i = 0; i < samples; ++i) out[i] *= masterVolume;
    limiter.Process(out, frames);
    float peak = 0.0f;
    for (size_t i = 0; i < samples; ++i) peak = std::max(peak, std::fabs(out[i]));
    lastPeak.store(peak, std::memory_order_relaxed);
}

void Mixer::Advance(float seconds) {
    {
        std::lock_guard lock(mutex);
        // Comes before the check on seconds, so clips are released even in a frame of zero length.
        // The lock ends with this block because Mix takes it again.
        ReleaseEnded();
    }
    // Written as a negation so that NaN returns as well.
    if (!(seconds > 0.0f)) return;
    double total = carryFrames + double{seconds} * outputRate;
    auto frames = static_cast<int64_t>(total);
    // Without the carry, headless time would lag: three calls of 0.01001 s at 48000 Hz mix 480,
    // 480 and 481 frames.
    carryFrames = total - static_cast<double>(frames);
    float peak = 0.0f;
    while (frames > 0) {
        int n = static_cast<int>(std::min<int64_t>(frames, kScratchFrames));
        Mix(scratch.data(), n);
        peak = std::max(peak, LastPeak());
        frames -= n;
    }
    // Each Mix overwrote lastPeak with its own chunk's peak; this stores the largest of the whole
    // call.
    lastPeak.store(peak, std::memory_order_relaxed);
}

} // namespace platform
