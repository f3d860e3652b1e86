#pragma once
// A projectile: speeds up to a top speed along its own heading (optionally weaving), damages what
// carries its target tag while overlapping it, hands hit effects to the victim and is removed at its
// first hit or after `removeAfter` game seconds. Units per second, degrees. Shots fired through Spawn
// are parked and reused instead of freed; a parked shot is an inactive object.
#include <cstdint>
#include <string>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/TemplateRef.h"

namespace platform {
class Template;
}

namespace ZAR {

class ZARShot : public platform::Component {
    NR_COMPONENT(ZARShot, platform::Component)
public:
    platform::Vec3 initRotation;      // Euler degrees at launch
    float speed = 10;                 // current speed
    float speedMax = 20;
    float acceleration = 1;           // units per second squared
    float damage = 1;
    platform::TemplateRef hitEffect;  // handed over for a hit on the body
    bool createEffectOnTarget = false;
    platform::TemplateRef shieldHitEffect; // handed over for a hit on the shield
    float removeAfter = 3;            // lifetime, seconds
    bool removeOnContact = true;
    std::string targetTag = "Enemy";  // what it damages
    float sineRange = 0;              // weave amplitude, degrees; 0 flies straight
    float sineSpeed = 0;
    float sinePhase = 0;              // seconds

    void Start() override;
    void Update() override;
    void OnTriggerEnter2D(platform::Collider2D& other) override;
    void OnTriggerStay2D(platform::Collider2D& other) override;

    // Message "SetTargetTag".
    void SetTargetTag(std::string_view setValue);
    // The hit of a victim overlapping this shot (both trigger calls lead here).
    void Hit(platform::GameObject& victim);
    // Ends the shot: parked for reuse when it came from Spawn, else destroyed. Twice is harmless.
    void RemoveShot();
    bool IsRemoved() const { return removed; }

    // A shot of `tmpl` at this pose: a parked one of the same template if there is one, else a new
    // instance. Null (logged) when the template is missing.
    static platform::GameObject* Spawn(const platform::Template* tmpl, platform::Vec3 position, platform::Quat rotation);
    // Shots parked for `tmpl` in the current engine (tests and the stress bench).
    static size_t ParkedCount(const platform::Template* tmpl);
    // Off: Spawn always instantiates and RemoveShot always destroys.
    static bool reuseShots;

private:
    void Launch();
    void Park();
    void CopyDesignFrom(const ZARShot& design);

    const platform::Template* origin = nullptr; // the template Spawn made it from
    int64_t launchFrame = -1;                   // a reused shot waits for the next frame, as a new one would
    bool launched = false;
    bool removed = false;
    bool parkPending = false;                   // removed inside a physics step; parked at the next Update
    // Unit heading of the rotation it was taken from, so a straight flight needs no trigonometry a frame.
    platform::Quat directionOf;
    float directionX = 1, directionY = 0;
    bool directionKnown = false;
};

} // namespace ZAR
