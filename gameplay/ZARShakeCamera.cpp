/*
 * Moves the main camera to a fresh random offset from cameraOrigin each frame while isShaking is
 * set, and back to it when the time runs out. Start keeps the designed strength and time, because
 * Update wears both fields down; StartShake copies them back, so each shake begins at full force.
 * The delayed start and the message both go through StartShake.
 */
#include "gameplay/ZARShakeCamera.h"

#include "gameplay/MotionComfort.h"
#include "platform/Fields.h"
#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "platform/Transform.h"
#include "platform/render/Camera.h"

using namespace platform;

namespace ZAR {

void ZARShakeCamera::Reflect(TypeBuilder<ZARShakeCamera>& b) {
    b.Field<&ZARShakeCamera::cameraOrigin>()
        .Field<&ZARShakeCamera::strength>()
        .Field<&ZARShakeCamera::decay>()
        .Field<&ZARShakeCamera::shakeTime>()
        .Field<&ZARShakeCamera::playOnAwake>()
        .Field<&ZARShakeCamera::delay>()
        .Field<&ZARShakeCamera::isShaking>();
    b.Message<&ZARShakeCamera::StartShake>("StartShake");
}

void ZARShakeCamera::Start() {
    strengthDefault = strength;
    shakeTimeDefault = shakeTime;
    if (playOnAwake) StartSequence(ShakeAfterDelay());
}

Sequence ZARShakeCamera::ShakeAfterDelay() {
    co_await WaitSeconds(delay);
    StartShake();
}

void ZARShakeCamera::StartShake() {
    isShaking = true;
    strength = strengthDefault;
    shakeTime = shakeTimeDefault;
}

void ZARShakeCamera::Update() {
    if (!isShaking) return;
    Camera* cam = Camera::main();
    if (!cam) return;
    Transform& ct = cam->transform();
    if (shakeTime > 0) {
        shakeTime -= Time::deltaTime();
        const float k = MotionComfort::Shake();
        const Vec3 offset{Random::Range(-strength.x, strength.x), Random::Range(-strength.y, strength.y),
                          Random::Range(-strength.z, strength.z)};
        ct.SetPosition(cameraOrigin + offset * k);
        // Applied once per frame, so the fade follows the frame rate: at the default decay of 0.8,
        // a strength of 1 is 0.8 after one frame and 0.512 after three.
        strength *= decay;
    } else {
        if (ct.position() != cameraOrigin) ct.SetPosition(cameraOrigin);
        shakeTime = 0;
        isShaking = false;
    }
}

void ZARShakeCamera::OnDisable() {
    if (!isShaking) return;
    // Reached only in mid-shake, so disabling an idle shaker leaves the camera where it is.
    if (Camera* cam = Camera::main()) cam->transform().SetPosition(cameraOrigin);
    isShaking = false;
}

} // namespace ZAR
