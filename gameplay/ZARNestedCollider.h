#pragma once
// On a child part of a large enemy: passes the part's contacts and the hit messages it receives to
// the ZAREnemy on its direct parent (found on creation). Without one it forwards nothing.
#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Sequence.h"

namespace platform {
class Template;
}

namespace ZAR {

class ZAREnemy;

class ZARNestedCollider : public platform::Component {
    NR_COMPONENT(ZARNestedCollider, platform::Component)
public:
    platform::Ref<ZAREnemy> parentEnemy;

    void Awake() override;
    void OnCollisionEnter2D(const platform::Collision2D& collision) override;
    void OnTriggerEnter2D(platform::Collider2D& other) override;

    // Messages "DamageShield", "ChangeHealth", "HitEffect", "ShieldHitEffect"; the two sequences run
    // on the parent.
    void DamageShield(float damageValue);
    void ChangeHealth(float changeValue);
    void HitEffect(const platform::Template* hitEffect);
    void ShieldHitEffect(const platform::Template* hitEffect);
};

} // namespace ZAR
