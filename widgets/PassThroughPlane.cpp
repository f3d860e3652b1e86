/*
 * Projects the pointer onto a plane fixed at Start, so the points stay comparable while the object
 * itself moves.
 */
#include "widgets/PassThroughPlane.h"

#include <cmath>

#include "platform/Fields.h"
#include "platform/Transform.h"
#include "platform/render/Camera.h"
#include "widgets/GenericButton.h"

using namespace platform;

void PassThroughPlane::Reflect(TypeBuilder<PassThroughPlane>&) {}

void PassThroughPlane::Start() { planeHit = {transform().position(), {0, 0, 1}}; }

Vec3 PassThroughPlane::HitPoint() const {
    Camera* cam = Camera::main();
    if (!cam) return {};
    Vec2 p = GenericButton::PointerPosition();
    Ray ray = cam->ScreenPointToRay({p.x, p.y, 0});
    float denom = Vec3::Dot(planeHit.normal, ray.direction);
    if (std::fabs(denom) < 1e-6f) return {};
    float t = Vec3::Dot(planeHit.point - ray.origin, planeHit.normal) / denom;
    // The plane lies behind the ray's origin: from z = -10 looking along -z at a plane at z = 0, t
    // is -10.
    if (t < 0) return {};
    return ray.origin + ray.direction * t;
}
