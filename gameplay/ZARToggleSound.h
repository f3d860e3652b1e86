#pragma once
// A level-scene button that cycles soundObject's audio source through soundStates on each press,
// shows the state's sprite on its own sprite renderer and keeps the state under playerPref. A stored
// state outside the list falls back to the first. Without states it does nothing.
#include <string>
#include <vector>

#include "gameplay/SoundState.h"
#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/audio/AudioClipRef.h"

namespace ZAR {

class ZARToggleSound : public platform::Component {
    NR_COMPONENT(ZARToggleSound, platform::Component)
public:
    platform::ObjectRef soundObject;
    std::string playerPref = "MusicVolume";
    std::vector<Types::SoundState> soundStates;
    int currentState = 0;
    platform::AudioClipRef soundClick;
    platform::ObjectRef soundSource;

    void Awake() override;
    void OnMouseDown() override;
    void SetSound();
    void ToggleSound();
    void StartSound();
};

} // namespace ZAR
