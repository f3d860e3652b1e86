/*
 * Start looks up the bounds object and its collider once; FixedUpdate then reads the collider's
 * position and size afresh each step, so bounds that move or scale are followed.
 */
#include "scenery/MoveInsideBounds.h"

#include "platform/Engine.h"
#include "platform/Fields.h"
#include "platform/Transform.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/render/Renderer.h"

using platform::Vec3;

void MoveInsideBounds::Reflect(platform::TypeBuilder<MoveInsideBounds>& b) {
    b.Field<&MoveInsideBounds::speed>().Field<&MoveInsideBounds::bounds>();
}

void MoveInsideBounds::Start() {
    if (!bounds) bounds = platform::Engine::Current().Find("GameBgrBounds");
    // Measured once, so a later change of the sprite's size does not reach the wrap limits.
    if (const platform::Renderer* r = GetComponent<platform::Renderer>()) rendererBounds = r->bounds();
    platform::Log::Info("rendererBounds=", rendererBounds);
    if (platform::GameObject* b = bounds.Get()) boundsCollider = b->GetComponent<platform::BoxCollider2D>();
    if (!boundsCollider)
        platform::Log::Warning("MoveInsideBounds ", gameObject().name, ": no bounds with a 2D box collider; it moves without wrapping");
}

void MoveInsideBounds::FixedUpdate() {
    Vec3 p = transform().position() + speed;
    if (const platform::BoxCollider2D* c = boundsCollider.Get()) {
        const platform::Transform& t = c->gameObject().transform();
        const Vec3 centre = t.position();
        const float hx = c->size.x * t.localScale().x / 2;
        const float hy = c->size.y * t.localScale().y / 2;
        const float w = rendererBounds.size().x;
        // Half the object's width is added on both sides: centre 0, hx 5 and w 2 give limits of -6
        // and 6.
        minX = centre.x - hx - w / 2;
        maxX = centre.x + hx + w / 2;
        minY = centre.y - hy;
        maxY = centre.y + hy;
        // The direction test lets an object that starts outside but moves inwards come in, instead
        // of being thrown across.
        if (p.x < minX && speed.x < 0) p.x = maxX;
        if (p.x > maxX && speed.x > 0) p.x = minX;
    }
    transform().SetPosition(p);
}
