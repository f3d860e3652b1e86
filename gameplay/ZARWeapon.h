#pragma once
// A weapon on the player ship or an enemy: turns to its target (or spins) and fires shots from its
// muzzles in bursts, all muzzles at once or one after another. Times in game seconds, angles in
// degrees. Lives on its weapon object; ends with its owner.
#include <string>
#include <vector>

#include "gameplay/WeaponSlot.h"
#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/PoolAllocator.h"
#include "platform/audio/AudioClipRef.h"

namespace platform {
class Transform;
}

namespace ZAR {

class ZARWeapon : public platform::Component {
    NR_COMPONENT(ZARWeapon, platform::Component)
public:
    platform::PoolVector<Types::WeaponSlot> weaponSlots;
    float burstDelay = 0;        // pause before each burst
    float burstDelayCount = 0;   // time since the last burst ended
    int burstShots = 1;          // volleys per burst
    int burstShotsCount = 0;     // volleys fired in the current burst
    float shotRate = 0.5f;       // interval between volleys
    float shotRateCount = 0;     // time since the last volley
    bool shootInSequence = false; // one muzzle per volley, in turn
    bool isShooting = false;
    std::string targetTag = "Enemy"; // handed to every shot fired
    bool lookAtTarget = true;    // face the target; otherwise spin
    platform::ObjectRef currentTarget; // the target's object (its transform is what we aim at)
    float rotateSpeed = 0;       // degrees per second while spinning
    platform::PoolVector<platform::AudioClipRef> audioShoot;

    void Start() override;
    void Update() override;

    void StartShooting();
    void StopShooting();
    // Message "SetTarget": the transform to aim at (null forgets the target).
    void SetTarget(platform::Transform* target);

    int SequenceIndex() const { return sequenceIndex; }

private:
    void FireVolley();
    int sequenceIndex = 0; // the next muzzle in sequence mode
    bool warnedMuzzle = false;
};

} // namespace ZAR
