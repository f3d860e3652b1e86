#pragma once
// Flings its object along its own x axis (debris): a speed and a time drawn from their ranges before
// the first frame, the speed falling linearly to 0 as the time runs out; then the component removes
// itself and the object stays where it stopped.
#include "platform/Component.h"
#include "platform/Math.h"

namespace ZAR {

class ZARThrowObject : public platform::Component {
    NR_COMPONENT(ZARThrowObject, platform::Component)
public:
    platform::Vec2 pushSpeedRange{8, 10};
    platform::Vec2 pushTimeRange{0.5f, 1};
    bool randomDirection = false;

    void Start() override;
    void Update() override;
    float PushSpeed() const { return pushSpeed; }
    float PushTime() const { return pushTime; }
    void SetPush(float speed, float time) { pushSpeed = speed; pushTime = time; }

private:
    float pushSpeed = 0;
    float pushTime = 0;
};

} // namespace ZAR
