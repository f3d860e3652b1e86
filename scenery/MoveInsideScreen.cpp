/*
 * The step is a fixed distance per physics step, and both contact handlers negate speed.x alone,
 * so motion in y and z carries on.
 */
#include "scenery/MoveInsideScreen.h"

#include "platform/Fields.h"
#include "platform/Log.h"
#include "platform/Transform.h"

void MoveInsideScreen::Reflect(platform::TypeBuilder<MoveInsideScreen>& b) {
    b.Field<&MoveInsideScreen::speed>().Field<&MoveInsideScreen::gameCamera>();
}

void MoveInsideScreen::FixedUpdate() { transform().Translate(speed); }

void MoveInsideScreen::OnCollisionEnter(platform::Collider3D&) {
    platform::Log::Info("MoveInsideScreen OnCollisionEnter");
    speed.x = -speed.x;
}

void MoveInsideScreen::OnTriggerEnter(platform::Collider3D&) {
    platform::Log::Info("MoveInsideScreen OnTriggerEnter");
    // Two contacts in the same step flip it twice and leave the direction unchanged.
    speed.x = -speed.x;
}
