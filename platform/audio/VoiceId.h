#pragma once
// Handle to a voice of a Mixer: slot index plus the slot's generation when the voice started.
// Once the voice ends (clip over, Stop) the mixer reads the handle as dead; a default one is never alive.
#include <cstdint>

namespace platform {

struct VoiceId {
    static constexpr uint32_t kNone = 0xFFFFFFFFu;
    uint32_t index = kNone;
    uint32_t generation = 0;

    // True when the handle names a slot at all; whether its voice still runs only the mixer knows.
    bool IsSet() const { return index != kNone; }
    friend bool operator==(const VoiceId&, const VoiceId&) = default;
};

} // namespace platform
