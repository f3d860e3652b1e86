/*
 * Each frame turns the weapon toward its target, or spins it, then runs two timers that decide
 * when a volley leaves. burstDelayCount holds back the whole burst and shotRateCount spaces the
 * volleys inside it; both advance only while there is a target and isShooting is set. FireVolley
 * spawns the shots, hands them targetTag and clears the volley timer.
 */
#include "gameplay/ZARWeapon.h"

#include <cmath>

#include "audio/SoundFxManager.h"
#include "gameplay/ZARShot.h"
#include "platform/Engine.h"
#include "platform/Fields.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Time.h"

using namespace platform;

namespace ZAR {

void Types::WeaponSlot::Reflect(RecordBuilder<WeaponSlot>& b) {
    b.Field<&WeaponSlot::muzzle>().Field<&WeaponSlot::shotObject>();
}

void ZARWeapon::Reflect(TypeBuilder<ZARWeapon>& b) {
    b.Field<&ZARWeapon::weaponSlots>()
        .Field<&ZARWeapon::burstDelay>()
        .Field<&ZARWeapon::burstDelayCount>()
        .Field<&ZARWeapon::burstShots>()
        .Field<&ZARWeapon::burstShotsCount>()
        .Field<&ZARWeapon::shotRate>()
        .Field<&ZARWeapon::shotRateCount>()
        .Field<&ZARWeapon::shootInSequence>()
        .Field<&ZARWeapon::isShooting>()
        .Field<&ZARWeapon::targetTag>()
        .Field<&ZARWeapon::lookAtTarget>()
        .Field<&ZARWeapon::currentTarget>()
        .Field<&ZARWeapon::rotateSpeed>()
        .Field<&ZARWeapon::audioShoot>();
    b.Message<&ZARWeapon::SetTarget>("SetTarget");
    b.Message<&ZARWeapon::StartShooting>("StartShooting");
    b.Message<&ZARWeapon::StopShooting>("StopShooting");
}

void ZARWeapon::Start() {
    // A failed tag search keeps whatever target was set before.
    if (GameObject* t = Engine::Current().FindWithTag(targetTag)) currentTarget = t;
    StartShooting();
}

void ZARWeapon::StartShooting() {
    isShooting = true;
    // Only the volley timer restarts; a burst stopped midway resumes with its remaining volleys.
    shotRateCount = 0;
}

void ZARWeapon::StopShooting() { isShooting = false; }

void ZARWeapon::SetTarget(Transform* target) {
    currentTarget = target ? &target->gameObject() : nullptr;
}

void ZARWeapon::Update() {
    GameObject* target = currentTarget.Get();
    // Without a target the weapon neither turns nor advances its timers.
    if (!target) return;

    const float dt = Time::deltaTime();
    Transform& tf = transform();
    Vec3 euler = tf.eulerAngles();
    if (lookAtTarget) {
        const Vec3 p = tf.position(), t = target->transform().position();
        // The x axis ends up facing the target: an offset of (1, 1) gives 45 degrees.
        euler.z = std::atan2(t.y - p.y, t.x - p.x) * kRad2Deg;
    } else {
        euler.z += rotateSpeed * dt;
    }
    tf.SetEulerAngles(euler);

    if (!isShooting) return;
    burstDelayCount += dt;
    // From zeroed counters, with burstDelay 1, burstShots 3, shotRate 0.5 and frames of 0.25 s,
    // volleys leave at 1.25, 1.75 and 2.25 s, and the frame at 2.5 s restarts the delay. The frame
    // that ends the delay already counts toward shotRate.
    if (burstDelayCount < burstDelay) return;
    // Zero burstShots always lands here, so nothing is fired.
    if (burstShotsCount >= burstShots) {
        burstShotsCount = 0;
        burstDelayCount = 0;
        return;
    }
    shotRateCount += dt;
    if (shotRateCount < shotRate) return;
    FireVolley();
}

void ZARWeapon::FireVolley() {
    ++burstShotsCount;
    // No slots: the volley is counted but nothing leaves (sequence mode would index an empty list).
    if (!weaponSlots.empty()) {
        auto muzzlePose = [this](const Types::WeaponSlot& slot, Vec3& pos, Quat& rot) {
            const GameObject* m = slot.muzzle.Get();
            if (!m) {
                if (!warnedMuzzle) Log::Warning("ZARWeapon ", gameObject().name, ": a slot has no muzzle; firing from the weapon");
                warnedMuzzle = true;
                m = &gameObject();
            }
            pos = m->transform().position();
            rot = m->transform().rotation();
        };
        Vec3 pos;
        Quat rot;
        if (shootInSequence) {
            if (sequenceIndex < 0 || sequenceIndex >= static_cast<int>(weaponSlots.size())) sequenceIndex = 0;
            const Types::WeaponSlot& slot = weaponSlots[static_cast<size_t>(sequenceIndex)];
            muzzlePose(slot, pos, rot);
            if (GameObject* shot = ZARShot::Spawn(slot.shotObject.Get(), pos, rot))
                if (auto* s = shot->GetComponent<ZARShot>()) s->targetTag = targetTag;
            sequenceIndex = (sequenceIndex + 1) % static_cast<int>(weaponSlots.size());
        } else {
            for (const Types::WeaponSlot& slot : weaponSlots) {
                muzzlePose(slot, pos, rot);
                if (GameObject* shot = ZARShot::Spawn(slot.shotObject.Get(), pos, rot))
                    shot->SendMessage("SetTargetTag", MessageArg(targetTag));
            }
        }
    }
    // Cleared rather than reduced by shotRate, so extra time is dropped and a long frame fires one
    // volley at most.
    shotRateCount = 0;
    if (!audioShoot.empty()) {
        const size_t n = audioShoot.size();
        // With 3 clips a value of 0.5 picks index 1; the min keeps a value of 1.0 from indexing
        // past the end.
        const size_t i = std::min(n - 1, static_cast<size_t>(Random::Value() * static_cast<float>(n)));
        if (SoundFxManager* fx = SoundFxManager::GetInstance()) fx->Play(audioShoot[i]);
    }
}

} // namespace ZAR
