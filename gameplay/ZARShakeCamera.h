#pragma once
// Shakes the main camera around cameraOrigin for shakeTime game seconds, the amplitude per axis
// multiplied by decay every frame, then puts the camera back. Starts by itself after delay when
// playOnAwake (explosion templates), or again on the message "StartShake". The amplitude is scaled by
// the player's shake preference (MotionComfort). A shaker removed mid-shake puts the camera back.
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Sequence.h"

namespace ZAR {

class ZARShakeCamera : public platform::Component {
    NR_COMPONENT(ZARShakeCamera, platform::Component)
public:
    platform::Vec3 cameraOrigin;
    platform::Vec3 strength;
    float decay = 0.8f;   // per frame, not per second
    float shakeTime = 1;  // remaining
    bool playOnAwake = true;
    float delay = 0;
    bool isShaking = false;

    void Start() override;
    void Update() override;
    void OnDisable() override;
    void StartShake();

private:
    platform::Sequence ShakeAfterDelay();

    platform::Vec3 strengthDefault;
    float shakeTimeDefault = 1;
};

} // namespace ZAR
