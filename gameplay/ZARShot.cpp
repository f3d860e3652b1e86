/*
 * Flies, hits and recycles projectiles. Spawn takes a parked shot of the template or instantiates
 * one; Launch records the starting angles and schedules RemoveShot; Update moves the shot, and the
 * trigger calls pass overlaps to Hit. RemoveShot, reached from a hit or from the timer, either
 * destroys the shot or sends it through Park into the pool that Spawn draws from. The removed flag
 * keeps a finished shot from moving or hitting again until Spawn clears it.
 */
#include "gameplay/ZARShot.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "platform/Engine.h"
#include "platform/Fields.h"
#include "platform/Log.h"
#include "platform/SceneData.h"
#include "platform/Time.h"
#include "platform/physics/Collider2D.h"

using namespace platform;

namespace ZAR {

bool ZARShot::reuseShots = true;

namespace {

// Parked shots by template: a service of the engine that parked them, so a new engine starts empty.
struct ShotPool {
    struct Entry {
        const Template* tmpl = nullptr;
        std::vector<Ref<ZARShot>> parked;
        size_t made = 0; // shots of this template ever made: the most that can be parked at once
    };
    std::vector<Entry> entries;

    // Searches by template address and adds an empty entry when none matches. The returned
    // reference points into the entries vector, so a later call that adds a template can
    // invalidate it: finish with it before asking for another template.
    Entry& EntryFor(const Template* tmpl) {
        for (auto& e : entries)
            if (e.tmpl == tmpl) return e;
        entries.push_back({tmpl, {}, 0});
        return entries.back();
    }
    std::vector<Ref<ZARShot>>& For(const Template* tmpl) { return EntryFor(tmpl).parked; }
};

ShotPool& Pool() { return Engine::Current().FindOrAdd<ShotPool>(); }

} // namespace

void ZARShot::Reflect(TypeBuilder<ZARShot>& b) {
    b.Field<&ZARShot::initRotation>()
        .Field<&ZARShot::speed>()
        .Field<&ZARShot::speedMax>()
        .Field<&ZARShot::acceleration>()
        .Field<&ZARShot::damage>()
        .Field<&ZARShot::hitEffect>()
        .Field<&ZARShot::createEffectOnTarget>()
        .Field<&ZARShot::shieldHitEffect>()
        .Field<&ZARShot::removeAfter>()
        .Field<&ZARShot::removeOnContact>()
        .Field<&ZARShot::targetTag>()
        .Field<&ZARShot::sineRange>()
        .Field<&ZARShot::sineSpeed>()
        .Field<&ZARShot::sinePhase>();
    b.Message<&ZARShot::SetTargetTag>("SetTargetTag");
    b.Message<&ZARShot::RemoveShot>("RemoveShot");
}

GameObject* ZARShot::Spawn(const Template* tmpl, Vec3 position, Quat rotation) {
    if (!tmpl) return nullptr; // TemplateRef has logged a missing name
    Engine& engine = Engine::Current();
    if (reuseShots) {
        auto& parked = Pool().For(tmpl);
        while (!parked.empty()) {
            ZARShot* shot = parked.back().Get();
            parked.pop_back();
            if (!shot || shot->gameObject().IsDestroyed()) continue; // gone with its scene
            GameObject& obj = shot->gameObject();
            obj.transform().SetPosition(position);
            obj.transform().SetRotation(rotation);
            // A used shot carries the speed it had reached and perhaps another target tag, so the
            // designed values are copied in first; Launch below then schedules the end from the
            // fresh removeAfter.
            if (const GameObject* root = tmpl->Root())
                if (const ZARShot* design = root->GetComponent<ZARShot>()) shot->CopyDesignFrom(*design);
            shot->removed = false;
            shot->parkPending = false;
            obj.SetActive(true);
            shot->Launch();
            shot->launchFrame = Time::frameCount();
            return &obj;
        }
    }
    GameObject* obj = engine.Instantiate(*tmpl, position, rotation);
    if (!obj) return nullptr;
    if (auto* shot = obj->GetComponent<ZARShot>()) {
        shot->origin = tmpl;
        // A new shot is a new peak: the list it parks in later grows now, not at some later park.
        ShotPool::Entry& e = Pool().EntryFor(tmpl);
        // The first shot finds no capacity and reserves room for 2, the third for 6, the seventh
        // for 14, so the push_back in Park finds its room already there.
        if (++e.made > e.parked.capacity()) e.parked.reserve(2 * e.made);
    }
    return obj;
}

size_t ZARShot::ParkedCount(const Template* tmpl) { return Pool().For(tmpl).size(); }

void ZARShot::CopyDesignFrom(const ZARShot& d) {
    speed = d.speed;
    speedMax = d.speedMax;
    acceleration = d.acceleration;
    damage = d.damage;
    hitEffect = d.hitEffect;
    createEffectOnTarget = d.createEffectOnTarget;
    shieldHitEffect = d.shieldHitEffect;
    removeAfter = d.removeAfter;
    removeOnContact = d.removeOnContact;
    targetTag = d.targetTag;
    sineRange = d.sineRange;
    sineSpeed = d.sineSpeed;
    sinePhase = d.sinePhase;
}

void ZARShot::Start() {
    // Spawn launches a reused shot itself, and launched stays set from the first flight on, so
    // Start can't schedule a second RemoveShot for it.
    if (!launched) Launch();
}

void ZARShot::Launch() {
    launched = true;
    initRotation = transform().eulerAngles();
    Invoke("RemoveShot", removeAfter);
}

void ZARShot::Update() {
    if (parkPending) {
        Park();
        return;
    }
    if (removed || launchFrame == Time::frameCount()) return;
    const float dt = Time::deltaTime();
    // The limit is checked before accelerating, so a shot may pass its top speed for one frame:
    // with a limit of 20, acceleration 1 and a frame of 0.02 s, 19.99 becomes 20.01 and is set to
    // 20 in the next Update.
    if (speed > speedMax) speed = speedMax;
    else if (speed < speedMax) speed += acceleration * dt;

    Transform& tf = transform();
    // The heading's direction is worked out again only when the rotation has changed since.
    const Quat q = tf.rotation();
    // Compares the bits: equal bits mean the stored direction still holds, while an equivalent
    // rotation with other bits only costs one more calculation.
    if (!directionKnown || std::memcmp(&q, &directionOf, sizeof q) != 0) {
        const float heading = tf.eulerAngles().z * kDeg2Rad;
        directionX = std::cos(heading);
        directionY = std::sin(heading);
        directionOf = q;
        directionKnown = true;
    }
    Vec3 p = tf.position();
    p.x += directionX * speed * dt;
    p.y += directionY * speed * dt;
    tf.SetPosition(p);

    if (sineRange != 0) {
        Vec3 euler = tf.eulerAngles();
        // Swings around the launch angle, not the current one, so the weave doesn't drift:
        // launched at 90 degrees with a sineRange of 30, the heading stays between 60 and 120. The
        // move above picks up the new heading in the next frame. The clock is shared, so shots
        // with equal sinePhase and sineSpeed weave in step.
        euler.z = initRotation.z + std::sin((Time::time() + sinePhase) * sineSpeed) * sineRange;
        tf.SetEulerAngles(euler);
    }
}

void ZARShot::SetTargetTag(std::string_view setValue) { targetTag.assign(setValue); }

void ZARShot::OnTriggerEnter2D(Collider2D& other) { Hit(other.gameObject()); }
void ZARShot::OnTriggerStay2D(Collider2D& other) { Hit(other.gameObject()); }

void ZARShot::Hit(GameObject& victim) {
    if (removed || !victim.CompareTag(targetTag)) return;
    // Hold the victim by handle: its own receivers may destroy it.
    ObjectRef victimRef(victim);
    // Damage goes out before the effect messages, which are both sent if their templates exist and
    // the victim is still there. The victim chooses between them; ZARPlayer shows the first only
    // while its shield holds and the second once it is down.
    victim.SendMessage("DamageShield", MessageArg(damage));

    const Vec3 shotPos = transform().position();
    if (const Template* t = shieldHitEffect.Get(); t && victimRef) {
        if (GameObject* fx = t->Root()) {
            const Vec3 v = victimRef->transform().position();
            // This poses the root of the shared effect template, not a copy, so the pose has to be
            // set anew for each hit just before the message. The angle points from the shot to the
            // victim: from (0, 0) to (1, 1) it is 45 degrees.
            fx->transform().SetPosition(shotPos);
            Vec3 e = fx->transform().eulerAngles();
            e.z = std::atan2(v.y - shotPos.y, v.x - shotPos.x) * kRad2Deg;
            fx->transform().SetEulerAngles(e);
        }
        victimRef->SendMessage("ShieldHitEffect", MessageArg(t));
    }
    if (const Template* t = hitEffect.Get(); t && victimRef) {
        if (GameObject* fx = t->Root()) {
            // On the target, only the position is set and the template keeps its last rotation;
            // otherwise the effect takes the shot's position and heading.
            if (createEffectOnTarget) {
                fx->transform().SetPosition(victimRef->transform().position());
            } else {
                fx->transform().SetPosition(shotPos);
                Vec3 e = fx->transform().eulerAngles();
                e.z = transform().eulerAngles().z;
                fx->transform().SetEulerAngles(e);
            }
        }
        victimRef->SendMessage("HitEffect", MessageArg(t));
    }
    // With removeOnContact off the shot lives on, and OnTriggerStay2D brings it back here during
    // the overlap, dealing the damage again each time.
    if (removeOnContact) RemoveShot();
}

void ZARShot::RemoveShot() {
    if (removed) return;
    removed = true;
    // Without this, the timer of a flight ended by a hit could still fire after the shot was
    // reused and cut the next flight short.
    CancelInvoke("RemoveShot");
    if (!reuseShots || !origin) {
        Engine::Current().Destroy(&gameObject());
        return;
    }
    // Deactivating inside a physics step would pull the collider out of the step it is in.
    if (Time::inFixedStep()) parkPending = true;
    else Park();
}

void ZARShot::Park() {
    parkPending = false;
    removed = true;
    gameObject().SetActive(false);
    Pool().For(origin).push_back(Ref<ZARShot>(this));
}

} // namespace ZAR
