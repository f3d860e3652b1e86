#pragma once
// A clip of constant samples at 8 kHz, added to the engine's clips under its name.
#include <cmath>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioClipRef.h"
#include "platform/audio/AudioClips.h"

inline constexpr int kTestClipRate = 8000;

inline platform::AudioClipRef TestClip(const std::string& name, float seconds) {
    auto frames = static_cast<size_t>(std::lround(seconds * kTestClipRate));
    auto clip = platform::AudioClip::FromSamples(name, std::vector<float>(frames, 0.5f), 1, kTestClipRate);
    platform::AudioClips::Add(name, clip);
    return platform::AudioClipRef(clip);
}
