#pragma once
// A level-scene button that, on a press over its collider (or the message "OnMouseDown"), clicks,
// sets the game-time scale back to 1 and loads levelName delay game seconds later. Each press starts
// its own wait.
#include <string>

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Sequence.h"
#include "platform/audio/AudioClipRef.h"

namespace ZAR {

class ZARButtonLoadLevel : public platform::Component {
    NR_COMPONENT(ZARButtonLoadLevel, platform::Component)
public:
    std::string levelName;
    float delay = 0.5f;
    platform::AudioClipRef soundClick;
    platform::ObjectRef soundSource; // its audio source enables the click

    void OnMouseDown() override;
    platform::Sequence LoadLevel();
};

} // namespace ZAR
