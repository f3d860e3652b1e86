#pragma once
// An enemy (object tagged "Enemy"): finds its target by tag and chases it, flies straight or wanders
// between random waypoints; takes damage on its shield, then its health; deals melee damage on
// contact; on death plays its effect, drops items by weighted chance, gives score and removes itself.
// Units per second, game seconds, degrees. Lives until removeDeadTime after its death.
#include <string>
#include <vector>

#include "gameplay/ItemDrop.h"
#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Math.h"
#include "platform/PoolAllocator.h"
#include "platform/Sequence.h"
#include "platform/TemplateRef.h"
#include "platform/anim/AnimationClipRef.h"
#include "platform/audio/AudioClipRef.h"

namespace platform {
class Renderer;
class Transform;
class Template;
} // namespace platform

namespace ZAR {

class ZAREnemy : public platform::Component {
    NR_COMPONENT(ZAREnemy, platform::Component)
public:
    float rotationTarget = 0;                   // current heading, degrees
    platform::Color collideColor;               // body colour while hit
    platform::Color normalColor;                // restored after the flash
    bool shouldBackUpWhenHit = true;            // pushed back after a melee contact
    bool shouldBackUpWhenChangeHealth = false;  // pushed back after damage
    platform::Ref<platform::Renderer> baseRenderer; // found before the first frame
    std::string targetTag = "Player";           // target and melee victims
    bool lookAtTarget = false;
    platform::ObjectRef enemyTarget;            // the target's object
    bool chaseTarget = true;
    platform::Vec2 chaseRange{100, 100};        // x: start chasing nearer than this; y: stop beyond this
    bool isChasing = false;
    bool randomWaypoint = false;
    float waypointTime = 3;
    float waypointTimeCount = 0;
    platform::Vec3 currentWaypoint;             // z stays 0
    platform::Rect waypointArea{-8, -4, 8, 4};  // width and height are extents here
    float health = 100;
    float healthMax = 0;
    platform::ObjectRef healthBar;
    platform::TemplateRef lowHealthEffect;      // template; its instance is lowHealthEffectInstance
    platform::TemplateRef deathEffect;
    bool isDead = false;
    float removeDeadTime = 0;
    float shield = 10;
    float shieldMax = 0;
    platform::ObjectRef shieldBar;
    platform::ObjectRef shieldEffect;           // an animated child, also copied as a flash
    float speed = 3;
    float meleeDamage = 1;
    platform::TemplateRef meleeEffect;
    bool oneHitMelee = false;
    platform::TemplateRef weapon;               // attached as a child before the first frame
    bool isPushed = false;
    platform::AnimationClipRef defaultAnimation, hitAnimation;
    platform::AnimationClipRef barAnimation;    // names the bars' animation state
    platform::PoolVector<Types::ItemDrop> itemDrops;
    platform::Vec2 itemDropCount{1, 3};
    float dropSpread = 0;
    platform::PoolVector<int> itemChanceArray;           // weighted indices into itemDrops
    int score = 1000;
    platform::PoolVector<platform::AudioClipRef> audioMelee;
    platform::AudioClipRef audioHit;

    platform::ObjectRef lowHealthEffectInstance; // the attached copy of lowHealthEffect
    platform::ObjectRef weaponInstance;          // the attached copy of weapon
    platform::Vec3 healthBarOffset, shieldBarOffset; // unrotated, from the enemy; set in Start
    bool healthBarLevel = false, shieldBarLevel = false;

    void Start() override;
    void Update() override;
    // Bars on the enemy stay level and above it however it turns.
    void LateUpdate() override;
    void OnCollisionEnter2D(const platform::Collision2D& collision) override;
    void OnTriggerEnter2D(platform::Collider2D& other) override;

    // A contact with another object (both contact calls, also forwarded by nested colliders).
    void Contact(platform::GameObject& other);

    // Message "DamageShield": the shield takes it while above 0, else health.
    void DamageShield(float damageValue);
    // Message "ChangeHealth" (a sequence).
    platform::Sequence ChangeHealth(float changeValue);
    // Message "ShieldHitEffect" (a sequence): the shield flash while the shield holds.
    platform::Sequence ShieldHitEffect(const platform::Template* hitEffect);
    // Message "HitEffect": the body hit effect once the shield is down.
    void HitEffect(const platform::Template* hitEffect);
    platform::Sequence PushBack(platform::Transform* pushObject, float pushDistance, float pushSpeed, float pushTime);
    void DropItems(int itemCount);
    void UpdateBar(platform::Transform* bar, float currentValue, float maxValue);
    // Message "SetTargetTag".
    void SetTargetTag(std::string_view setValue);
    void MeleeEffect();
    platform::Sequence WaitASec(float time);

private:
    void NewWaypoint();
};

} // namespace ZAR
