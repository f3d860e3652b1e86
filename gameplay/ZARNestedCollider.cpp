/*
 * Lets a hit on a child part count as a hit on the whole enemy: Awake looks up the parent's
 * ZAREnemy once, and each contact or message handler calls the method of the same name on it,
 * keeping no health or shield here.
 */
#include "gameplay/ZARNestedCollider.h"

#include "gameplay/ZAREnemy.h"
#include "platform/Fields.h"
#include "platform/GameObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Collision2D.h"

using namespace platform;

namespace ZAR {

void ZARNestedCollider::Reflect(TypeBuilder<ZARNestedCollider>& b) {
    b.Field<&ZARNestedCollider::parentEnemy>();
    b.Message<&ZARNestedCollider::DamageShield>("DamageShield")
        .Message<&ZARNestedCollider::ChangeHealth>("ChangeHealth")
        .Message<&ZARNestedCollider::HitEffect>("HitEffect")
        .Message<&ZARNestedCollider::ShieldHitEffect>("ShieldHitEffect");
}

void ZARNestedCollider::Awake() {
    Transform* parent = transform().parent();
    // Overwrites whatever the reflected field held; a parent without a ZAREnemy leaves it null,
    // like no parent.
    parentEnemy = parent ? parent->gameObject().GetComponent<ZAREnemy>() : nullptr;
}

void ZARNestedCollider::OnCollisionEnter2D(const Collision2D& collision) {
    if (ZAREnemy* e = parentEnemy.Get()) e->OnCollisionEnter2D(collision);
}

void ZARNestedCollider::OnTriggerEnter2D(Collider2D& other) {
    if (ZAREnemy* e = parentEnemy.Get()) e->OnTriggerEnter2D(other);
}

void ZARNestedCollider::DamageShield(float damageValue) {
    if (ZAREnemy* e = parentEnemy.Get()) e->DamageShield(damageValue);
}

void ZARNestedCollider::ChangeHealth(float changeValue) {
    // Started through the enemy, not this part, so the sequence belongs to the object whose health
    // it changes.
    if (ZAREnemy* e = parentEnemy.Get()) e->StartSequence(e->ChangeHealth(changeValue));
}

void ZARNestedCollider::HitEffect(const Template* hitEffect) {
    if (ZAREnemy* e = parentEnemy.Get()) e->HitEffect(hitEffect);
}

void ZARNestedCollider::ShieldHitEffect(const Template* hitEffect) {
    if (ZAREnemy* e = parentEnemy.Get()) e->StartSequence(e->ShieldHitEffect(hitEffect));
}

} // namespace ZAR
