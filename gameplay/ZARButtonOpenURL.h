#pragma once
// A level-scene button that, on a press, clicks on soundSource's audio source and opens urlName
// delay game seconds later (a paused game never gets there). Only http, https and the store's scheme
// are opened; anything else is refused and logged.
#include <string>

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Sequence.h"
#include "platform/audio/AudioClipRef.h"

namespace ZAR {

class ZARButtonOpenURL : public platform::Component {
    NR_COMPONENT(ZARButtonOpenURL, platform::Component)
public:
    std::string urlName;
    float delay = 0.5f;
    platform::AudioClipRef soundClick;
    platform::ObjectRef soundSource;

    void OnMouseDown() override;
    platform::Sequence OpenURL();
};

} // namespace ZAR
