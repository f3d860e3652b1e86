#pragma once
// How a Mixer starts a voice. volume 0..1, pitch 0..Mixer::kMaxPitch (1 = as recorded, 2 = twice as
// fast and an octave up, 0 = held and silent), pan -1 (left) .. 1 (right), startTime in seconds.
namespace platform {

struct VoiceParams {
    float volume = 1.0f;
    float pitch = 1.0f;
    float pan = 0.0f;
    bool loop = false;
    float startTime = 0.0f;
    bool paused = false;
};

} // namespace platform
