/*
 * Moves the player's ship each frame from whichever input is in use and answers collisions with a
 * sound and a scale punch. Update first settles on a pointer target or a direction, turns it into
 * a step and a velocity, clamps the position, and uses the velocity to bank the ship.
 */
#include "demo/DemoPilot.h"

#include "ads/GDPRDialogController.h"
#include "demo/DemoSound.h"
#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/Fields.h"
#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/audio/AudioClipRef.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/Input.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "platform/tween/Tween.h"

using namespace platform;

void DemoPilot::Reflect(TypeBuilder<DemoPilot>& b) {
    b.Field<&DemoPilot::speed>().Field<&DemoPilot::halfArea>().Field<&DemoPilot::hitSound>().Field<&DemoPilot::pointerFloor>();
}

void DemoPilot::Update() {
    const float dt = Time::deltaTime();
    Vec3 p = transform().position();
    Vec2 move{Input::GetAxis("Horizontal"), Input::GetAxis("Vertical")};
    std::optional<Vec3> target;
    Camera* cam = Camera::main();
    // A touch wins over the mouse, and without a main camera neither can steer. Just the x and y
    // of the world point are used below.
    if (cam && Input::touchCount() > 0) {
        Vec2 t = Input::GetTouch(0).position;
        target = cam->ScreenToWorldPoint({t.x, t.y, 10});
    } else if (cam && Input::GetMouseButton(0)) {
        Vec3 m = Input::mousePosition();
        target = cam->ScreenToWorldPoint({m.x, m.y, 10});
    }
    // Presses on the button row or on the consent dialog are theirs, not the ship's.
    if (target && (target->y < pointerFloor || GDPRDialogController::isVisible)) target.reset();
    Vec3 accel = Input::acceleration();
    // Tilt counts only when pointer and axes are idle; the 0.05 threshold ignores small readings.
    // A lean of 0.2 gives 0.5, half speed, and 0.4 or more gives full speed.
    if (!target && move.Length() < 0.01f && std::fabs(accel.x) + std::fabs(accel.y) > 0.05f) {
        // Tilt: the device's x and y lean, held flat reads nothing.
        move = {std::clamp(accel.x * 2.5f, -1.0f, 1.0f), std::clamp(accel.y * 2.5f, -1.0f, 1.0f)};
    }
    Vec2 velocity;
    if (target) {
        Vec2 d{target->x - p.x, target->y - p.y};
        float len = d.Length(), step = speed * dt;
        // Lands exactly on a target within one step, so the ship does not overshoot and jitter. At
        // speed 6 and 1/60 second the step is 0.1, so a target 2 units off gets 1/20 of the way.
        // The tiny-length test avoids dividing by zero.
        Vec2 go = len <= step || len < 1e-5f ? d : d * (step / len);
        p += Vec3{go.x, go.y, 0};
        // A frame with no elapsed time would otherwise divide by zero.
        velocity = dt > 0 ? go / dt : Vec2{};
    } else {
        // Keeps diagonals from being faster: (1, 1) becomes about (0.71, 0.71). Shorter input is
        // left alone, so a half-pushed stick moves slower.
        if (move.Length() > 1) move = move / move.Length();
        velocity = move * speed;
        p += Vec3{velocity.x, velocity.y, 0} * dt;
    }
    p.x = std::clamp(p.x, -halfArea.x, halfArea.x);
    p.y = std::clamp(p.y, -halfArea.y, halfArea.y);
    if (auto* body = GetComponent<Rigidbody2D>()) body->MovePosition({p.x, p.y});
    else transform().SetPosition(p);
    // Banks up to 12 degrees; rising at 3 with speed 6 gives 6. As the divisor, speed must stay
    // above zero.
    transform().SetEulerAngles({0, 0, std::clamp(velocity.y / speed, -1.0f, 1.0f) * 12.0f});
}

void DemoPilot::OnCollisionEnter2D(const Collision2D&) {
    if (auto* src = GetComponent<AudioSource>(); src && DemoSoundsOn()) src->PlayOneShot(AudioClipRef(hitSound));
    Tween::PunchScale(gameObject(), {0.25f, 0.25f, 0}, {.time = 0.35f});
}
