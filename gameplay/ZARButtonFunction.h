#pragma once
// A level-scene button that sends functionName with functionParameter to functionTarget when pressed
// over its collider, or when the input button buttonName goes down (keys and gamepad).
#include <string>

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/audio/AudioClipRef.h"

namespace ZAR {

class ZARButtonFunction : public platform::Component {
    NR_COMPONENT(ZARButtonFunction, platform::Component)
public:
    std::string buttonName;
    platform::ObjectRef functionTarget;
    std::string functionName;
    float functionParameter = 0;
    platform::AudioClipRef soundClick;
    platform::ObjectRef soundSource;

    void Update() override;
    void OnMouseDown() override;
    void ExecuteFunction();
};

} // namespace ZAR
