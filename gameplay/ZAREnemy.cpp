/*
 * Runs an enemy from spawn to removal: steering, contact damage, shield and health, bars, death
 * and drops. Start comes first, as it finds the target and takes the maxima that later code
 * compares with. Damage enters through DamageShield, which spends it on the shield or starts
 * ChangeHealth, where death is decided; ChangeHealth can also be reached directly. The sequences
 * suspend and several can overlap on the same fields, so isDead limits the death steps to one
 * pass. Update steers by rotationTarget, PushBack moves against it, and isPushed keeps Update
 * still meanwhile.
 */
#include "gameplay/ZAREnemy.h"

#include <algorithm>
#include <cmath>

#include "audio/SoundFxManager.h"
#include "gameplay/HitEffects.h"
#include "gameplay/PlayClip.h"
#include "gameplay/ZARPlaySound.h"
#include "platform/Engine.h"
#include "platform/Fields.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/SceneData.h"
#include "platform/Time.h"
#include "platform/anim/Animation.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Collision2D.h"
#include "platform/render/Renderer.h"

using namespace platform;

namespace ZAR {

namespace {

// The cap covers a random value of exactly 1: with four entries 0.6 gives index 2, and 1.0 gives 3
// instead of 4. The count must not be 0, because count - 1 would wrap round; both callers test for
// an empty list first.
size_t PickIndex(size_t count) {
    return std::min(count - 1, static_cast<size_t>(Random::Value() * static_cast<float>(count)));
}

void PlaySound(const AudioClipRef& clip) {
    if (SoundFxManager* fx = SoundFxManager::GetInstance()) fx->Play(clip);
}

void PlayDeathSound(GameObject& effect) {
    if (auto* ps = effect.GetComponent<ZARPlaySound>(); ps && !ps->audioList.empty()) {
        const int n = static_cast<int>(ps->audioList.size());
        // The upper bound is excluded, so the last clip of a longer list never plays here.
        const int k = n == 1 ? 0 : Random::Range(0, n - 1);
        PlaySound(ps->audioList[static_cast<size_t>(k)]);
    }
}

} // namespace

void Types::ItemDrop::Reflect(RecordBuilder<ItemDrop>& b) {
    b.Field<&ItemDrop::item>().Field<&ItemDrop::dropRate>();
}

void ZAREnemy::Reflect(TypeBuilder<ZAREnemy>& b) {
    b.Field<&ZAREnemy::rotationTarget>()
        .Field<&ZAREnemy::collideColor>()
        .Field<&ZAREnemy::normalColor>()
        .Field<&ZAREnemy::shouldBackUpWhenHit>()
        .Field<&ZAREnemy::shouldBackUpWhenChangeHealth>()
        .Field<&ZAREnemy::baseRenderer>()
        .Field<&ZAREnemy::targetTag>()
        .Field<&ZAREnemy::lookAtTarget>()
        .Field<&ZAREnemy::enemyTarget>()
        .Field<&ZAREnemy::chaseTarget>()
        .Field<&ZAREnemy::chaseRange>()
        .Field<&ZAREnemy::isChasing>()
        .Field<&ZAREnemy::randomWaypoint>()
        .Field<&ZAREnemy::waypointTime>()
        .Field<&ZAREnemy::waypointTimeCount>()
        .Field<&ZAREnemy::currentWaypoint>()
        .Field<&ZAREnemy::waypointArea>()
        .Field<&ZAREnemy::health>()
        .Field<&ZAREnemy::healthMax>()
        .Field<&ZAREnemy::healthBar>()
        .Field<&ZAREnemy::lowHealthEffect>()
        .Field<&ZAREnemy::deathEffect>()
        .Field<&ZAREnemy::isDead>()
        .Field<&ZAREnemy::removeDeadTime>()
        .Field<&ZAREnemy::shield>()
        .Field<&ZAREnemy::shieldMax>()
        .Field<&ZAREnemy::shieldBar>()
        .Field<&ZAREnemy::shieldEffect>()
        .Field<&ZAREnemy::speed>()
        .Field<&ZAREnemy::meleeDamage>()
        .Field<&ZAREnemy::meleeEffect>()
        .Field<&ZAREnemy::oneHitMelee>()
        .Field<&ZAREnemy::weapon>()
        .Field<&ZAREnemy::isPushed>()
        .Field<&ZAREnemy::defaultAnimation>()
        .Field<&ZAREnemy::hitAnimation>()
        .Field<&ZAREnemy::barAnimation>()
        .Field<&ZAREnemy::itemDrops>()
        .Field<&ZAREnemy::itemDropCount>()
        .Field<&ZAREnemy::dropSpread>()
        .Field<&ZAREnemy::itemChanceArray>()
        .Field<&ZAREnemy::score>()
        .Field<&ZAREnemy::audioMelee>()
        .Field<&ZAREnemy::audioHit>();
    b.Message<&ZAREnemy::DamageShield>("DamageShield")
        .Message<&ZAREnemy::ChangeHealth>("ChangeHealth")
        .Message<&ZAREnemy::ShieldHitEffect>("ShieldHitEffect")
        .Message<&ZAREnemy::HitEffect>("HitEffect")
        .Message<&ZAREnemy::SetTargetTag>("SetTargetTag")
        .Message<&ZAREnemy::MeleeEffect>("MeleeEffect")
        .Message<&ZAREnemy::WaitASec>("WaitASec");
}

namespace {
// The walk begins at the parent, so a transform does not count as below itself.
bool IsBelow(const Transform& t, const Transform& root) {
    for (const Transform* p = t.parent(); p; p = p->parent())
        if (p == &root) return true;
    return false;
}
} // namespace

void ZAREnemy::Start() {
    Engine& engine = Engine::Current();
    const Vec3 pos = transform().position();
    const Quat rot = transform().rotation();
    // A bar below the enemy would turn with it, so its offset is kept with the starting rotation
    // taken out, for LateUpdate to apply. In an enemy turned 90 degrees, a bar lying 1 to the left
    // is stored as 1 up. Bars elsewhere in the scene are not moved.
    if (GameObject* bar = healthBar.Get(); bar && IsBelow(bar->transform(), transform())) {
        healthBarOffset = rot.Inverse() * (bar->transform().position() - pos);
        healthBarLevel = true;
    }
    if (GameObject* bar = shieldBar.Get(); bar && IsBelow(bar->transform(), transform())) {
        shieldBarOffset = rot.Inverse() * (bar->transform().position() - pos);
        shieldBarLevel = true;
    }

    Transform* base = gameObject().name == "Base" ? &transform() : transform().Find("Base");
    if (base) baseRenderer = base->gameObject().GetComponentInChildren<Renderer>();

    // If no object has the tag, the target already set in the field stays.
    if (GameObject* t = engine.FindWithTag(targetTag)) enemyTarget = t;

    if (const Template* t = lowHealthEffect.Get()) {
        // The effect is made once and kept inactive; ChangeHealth then only switches it on and
        // off.
        if (GameObject* fx = engine.Instantiate(*t, pos, rot)) {
            fx->transform().SetParent(&transform());
            fx->SetActive(false);
            lowHealthEffectInstance = fx;
        }
    }

    // Builds a weighted list for DropItems by adding each entry's index once per count of its
    // rate: rates 3 and 1 give 0, 0, 0, 1, so the first item is picked three times in four. The
    // rates are counted down in the process, and indices already in the list stay.
    for (size_t i = 0; i < itemDrops.size(); ++i)
        while (itemDrops[i].dropRate > 0) {
            --itemDrops[i].dropRate;
            itemChanceArray.push_back(static_cast<int>(i));
        }

    if (const Template* t = weapon.Get()) {
        if (GameObject* w = engine.Instantiate(*t, pos, rot)) {
            w->transform().SetParent(&transform());
            weaponInstance = w;
        }
    }

    // The starting values become the maxima, replacing whatever was set there. This has to precede
    // the bar updates, which need both numbers.
    healthMax = health;
    shieldMax = shield;
    if (healthBar) UpdateBar(&healthBar->transform(), health, healthMax);
    if (shieldBar) UpdateBar(&shieldBar->transform(), shield, shieldMax);

    // Without chaseTarget, Update does not recalculate this heading, so the enemy goes on in the
    // direction the target had at the start. A target straight above gives 90 degrees.
    if (lookAtTarget && enemyTarget) {
        const Vec3 t = enemyTarget->transform().position();
        rotationTarget = std::atan2(t.y - pos.y, t.x - pos.x) * kRad2Deg;
        Vec3 e = transform().eulerAngles();
        e.z = rotationTarget;
        transform().SetEulerAngles(e);
    }

    if (randomWaypoint) {
        waypointTimeCount = 0;
        NewWaypoint();
    }
}

void ZAREnemy::NewWaypoint() {
    const Rect& a = waypointArea;
    currentWaypoint = {Random::Range(a.x, a.x + a.width), Random::Range(a.y, a.y + a.height), 0};
}

void ZAREnemy::Update() {
    if (isPushed) return;
    const float dt = Time::deltaTime();
    if (randomWaypoint) {
        waypointTimeCount += dt;
        if (waypointTimeCount > waypointTime) {
            waypointTimeCount = 0;
            NewWaypoint();
        }
    }
    GameObject* target = enemyTarget.Get();
    // Waypoint movement needs a target too: without one the enemy stands still, though its
    // waypoint timer keeps running.
    if (!target) return;

    Transform& tf = transform();
    Vec3 pos = tf.position();
    const Vec3 w = randomWaypoint ? currentWaypoint : target->transform().position();
    // Two distances keep the chase from flickering at a single border. With a chaseRange of 5 and
    // 8, an idle enemy at distance 6 stays idle, while one already chasing carries on until it is
    // more than 8 away. With randomWaypoint the distance is measured to the waypoint.
    if (chaseTarget) {
        const float d = Vec3::Distance(pos, w);
        if (!isChasing) {
            if (d < chaseRange.x) isChasing = true;
            else return;
        }
        if (isChasing && d > chaseRange.y) isChasing = false;
        rotationTarget = std::atan2(w.y - pos.y, w.x - pos.x) * kRad2Deg;
        // Stops within one frame's step of the goal, where a full step would overshoot and the
        // enemy would jitter around it. At speed 3 and 0.02 seconds a frame, that is 0.06 units.
        if (!isChasing || d <= speed * dt) return;
    }
    const float heading = rotationTarget * kDeg2Rad;
    pos.x += std::cos(heading) * speed * dt;
    pos.y += std::sin(heading) * speed * dt;
    tf.SetPosition(pos);

    Vec3 e = tf.eulerAngles();
    // Leans the enemy by 3 degrees per unit of horizontal distance to the goal, measured after the
    // step: 2 units to its right adds 6 degrees.
    e.z = (pos.x - w.x) * 3.0f + (lookAtTarget ? rotationTarget : 0.0f);
    tf.SetEulerAngles(e);
}

void ZAREnemy::OnCollisionEnter2D(const Collision2D& collision) {
    if (collision.gameObject) Contact(*collision.gameObject);
}

void ZAREnemy::OnTriggerEnter2D(Collider2D& other) { Contact(other.gameObject()); }

// Collisions and triggers both end here, and only objects with the target tag count. The damage is
// negated because ChangeHealth adds its argument.
void ZAREnemy::Contact(GameObject& other) {
    if (!other.CompareTag(targetTag)) return;
    other.SendMessage("ChangeHealth", MessageArg(-meleeDamage));
    if (meleeEffect.IsSet()) MeleeEffect();
    if (!audioMelee.empty()) PlaySound(audioMelee[PickIndex(audioMelee.size())]);
    // Taking off the full maximum kills at whatever health is left, since health is capped there:
    // 40 of 100 becomes -60. It goes straight to ChangeHealth, so a shield does not absorb it.
    if (oneHitMelee) StartSequence(ChangeHealth(-healthMax));
    else if (shouldBackUpWhenHit) StartSequence(PushBack(&transform(), 1.5f, 10.0f, 0.3f));
}

void ZAREnemy::MeleeEffect() {
    const Template* t = meleeEffect.Get();
    if (!t) return;
    const Vec3 pos = transform().position();
    GameObject* fx = Engine::Current().Instantiate(*t, pos, Quat{});
    if (!fx) return;
    // The target may be gone by now (destroyed by this very contact): the effect stays at the enemy.
    if (GameObject* target = enemyTarget.Get()) {
        const Vec3 tp = target->transform().position();
        const Vec3 fp = fx->transform().position();
        // Puts the effect halfway between enemy and target but keeps its own depth.
        fx->transform().SetPosition({(pos.x + tp.x) * 0.5f, (pos.y + tp.y) * 0.5f, fp.z});
    }
}

void ZAREnemy::DamageShield(float damageValue) {
    // A shield of 5 hit for 20 ends at -15 with health untouched. The tests elsewhere take 0 and
    // below as no shield, so the next hit reaches health.
    if (shield > 0) {
        shield -= damageValue; // the excess does not reach health
        if (shieldBar) UpdateBar(&shieldBar->transform(), shield, shieldMax);
        if (shieldEffect)
            if (auto* anim = shieldEffect->GetComponent<Animation>(); anim && anim->clip.IsSet()) anim->Play();
    } else {
        StartSequence(ChangeHealth(-damageValue));
    }
    if (shouldBackUpWhenChangeHealth) StartSequence(PushBack(&transform(), 1.5f, 0.25f, 0.1f));
}

Sequence ZAREnemy::ChangeHealth(float changeValue) {
    // Health changes before the first wait, while the bar and the death test come after the flash
    // and the hit animation. Those later steps read health as it stands by then, including changes
    // made by other sequences in between.
    health = std::min(health + changeValue, healthMax);
    if (changeValue < 0) {
        if (audioHit.IsSet()) PlaySound(audioHit);
        if (Renderer* r = baseRenderer.Get()) {
            r->material()->SetColor(collideColor);
            co_await WaitSeconds(0.1f);
            // The renderer is fetched again because it may have been destroyed during the wait.
            if (Renderer* again = baseRenderer.Get()) again->material()->SetColor(normalColor);
        }
        if (auto* anim = GetComponent<Animation>(); anim && hitAnimation.IsSet()) {
            PlayClip(*anim, hitAnimation);
            if (defaultAnimation.IsSet()) {
                co_await WaitSeconds(hitAnimation.length());
                if (auto* again = GetComponent<Animation>()) PlayClip(*again, defaultAnimation);
            }
        }
    }
    if (healthBar) UpdateBar(&healthBar->transform(), health, healthMax);
    // Below a fifth of the maximum the effect shows: 19 of 100 turns it on, 20 does not. Healing
    // turns it off again.
    if (lowHealthEffect.IsSet() && lowHealthEffectInstance)
        lowHealthEffectInstance->SetActive(health < 0.2f * healthMax);

    if (health <= 0 && !isDead) {
        // Set before this branch waits, so another ChangeHealth that resumes during removeDeadTime
        // cannot drop items or score a second time.
        isDead = true;
        Engine& engine = Engine::Current();
        if (const Template* t = deathEffect.Get())
            if (GameObject* fx = engine.Instantiate(*t, transform().position(), transform().rotation()))
                PlayDeathSound(*fx);
        if (!itemDrops.empty()) {
            // Nearest integer, exact halves to the even neighbour (the default rounding mode).
            const float n = Random::Range(itemDropCount.x, itemDropCount.y);
            DropItems(static_cast<int>(std::nearbyint(n)));
        }
        if (score != 0)
            if (GameObject* gc = engine.FindWithTag("GameController")) gc->SendMessage("AddScore", MessageArg(score));
        co_await WaitSeconds(removeDeadTime);
        engine.Destroy(&gameObject());
    } else if (health > 0 && shouldBackUpWhenChangeHealth) {
        StartSequence(PushBack(&transform(), 1.5f, 0.25f, 0.1f));
    }
}

// Each step covers a share of the remaining way to a point pushDistance behind the heading. At
// 0.02 seconds a frame, the contact push (speed 10, 0.3 seconds) closes a fifth per frame and
// covers nearly all of its 1.5 units; the damage push (speed 0.25, 0.1 seconds) closes 0.005 per
// frame and is a nudge of about 0.04.
Sequence ZAREnemy::PushBack(Transform* pushObject, float pushDistance, float pushSpeed, float pushTime) {
    if (!pushObject) co_return;
    ObjectRef pushed(pushObject->gameObject()); // re-read each frame: held across waits
    isPushed = true;
    const Vec3 start = pushObject->position();
    const float heading = rotationTarget * kDeg2Rad;
    const float tx = start.x - std::cos(heading) * pushDistance;
    const float ty = start.y - std::sin(heading) * pushDistance;
    while (pushTime > 0) {
        co_await WaitSeconds(Time::deltaTime());
        pushTime -= Time::deltaTime();
        GameObject* o = pushed.Get();
        if (!o) break;
        const float t = Clamp01(Time::deltaTime() * pushSpeed);
        Vec3 p = o->transform().position();
        p.x = Lerp(p.x, tx, t);
        p.y = Lerp(p.y, ty, t);
        o->transform().SetPosition(p);
    }
    isPushed = false;
}

Sequence ZAREnemy::ShieldHitEffect(const Template* hitEffect) {
    // The counterpart of the test in HitEffect: for a given shield value only one of the two
    // methods places the hit effect.
    if (shield <= 0) co_return;
    float hitZ = 0;
    if (GameObject* fx = HitEffects::Place(hitEffect)) hitZ = fx->transform().eulerAngles().z;
    if (!shieldEffect) co_return;
    GameObject* flash = Engine::Current().Instantiate(*shieldEffect, transform().position(), transform().rotation());
    if (!flash) co_return;
    HitEffects::LayFlash(*flash, transform(), hitZ);
    // Held as a reference because the flash may be gone when the wait ends. With no clip there is
    // no wait.
    ObjectRef flashRef(flash);
    if (auto* anim = flash->GetComponent<Animation>(); anim && anim->clip.Get())
        co_await WaitSeconds(anim->clip.length());
    if (flashRef) Engine::Current().Destroy(flashRef.Get());
}

void ZAREnemy::HitEffect(const Template* hitEffect) {
    if (shield <= 0) HitEffects::Place(hitEffect);
}

void ZAREnemy::DropItems(int itemCount) {
    // An empty list (every designed rate 0) drops nothing rather than indexing past it.
    if (itemChanceArray.empty()) return;
    Engine& engine = Engine::Current();
    const Vec3 pos = transform().position();
    for (int n = 0; n < itemCount; ++n) {
        const int entry = itemChanceArray[PickIndex(itemChanceArray.size())];
        // itemChanceArray is also a reflected field, so it can hold indices that Start did not
        // add. A skipped pick is not repeated, so fewer than itemCount items may appear.
        if (entry < 0 || entry >= static_cast<int>(itemDrops.size())) {
            Log::Warning("ZAREnemy ", gameObject().name, ": itemChanceArray names drop ", entry, " of ",
                         itemDrops.size());
            continue;
        }
        const Template* t = itemDrops[static_cast<size_t>(entry)].item.Get();
        if (!t) continue;
        GameObject* item = engine.Instantiate(*t, pos, Quat{});
        if (!item) continue;
        Transform& it = item->transform();
        Vec3 e = it.eulerAngles();
        // A random turn followed by a move along the item's own right scatters the drops on a
        // circle of radius dropSpread: a turn of 90 degrees with a spread of 2 puts the item 2
        // above the enemy.
        e.z = Random::Range(0.0f, 360.0f);
        it.SetEulerAngles(e);
        it.SetPosition(it.position() + it.right() * dropSpread);
    }
}

// Runs after Update has moved and turned the enemy, so the bars it carries are set level again in
// the same frame.
void ZAREnemy::LateUpdate() {
    const Vec3 pos = transform().position();
    if (GameObject* bar = healthBar.Get(); bar && healthBarLevel) {
        bar->transform().SetPosition(pos + healthBarOffset);
        bar->transform().SetRotation({});
    }
    if (GameObject* bar = shieldBar.Get(); bar && shieldBarLevel) {
        bar->transform().SetPosition(pos + shieldBarOffset);
        bar->transform().SetRotation({});
    }
}

void ZAREnemy::UpdateBar(Transform* bar, float currentValue, float maxValue) {
    HitEffects::SampleBar(bar, barAnimation.Name(), currentValue, maxValue);
}

void ZAREnemy::SetTargetTag(std::string_view setValue) {
    // The tag also decides whom Contact hurts, so that changes at once, even when no object has
    // the new tag and the old target stays.
    targetTag.assign(setValue);
    if (GameObject* t = Engine::Current().FindWithTag(targetTag)) enemyTarget = t;
}

Sequence ZAREnemy::WaitASec(float time) { co_await WaitSeconds(time); }

} // namespace ZAR
