#pragma once
// The player's ship (object tagged "Player"): steers inside moveArea by keyboard/gamepad axes, mouse,
// touch, device tilt or the on-screen joystick; keeps health and a recharging shield with their bars;
// fires the current weapon at the nearest enemy inside spawnArea; deals melee damage on contact; pulls
// magnet pick-ups; on death removes itself after removeDeadTime and sends "Defeat" to the object tagged
// "GameController". Units per second, game seconds, degrees; areas are corner-to-corner (x, y lower
// left, width, height upper right). Lives with its object.
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Math.h"
#include "platform/Sequence.h"
#include "platform/TemplateRef.h"
#include "platform/anim/AnimationClipRef.h"
#include "platform/audio/AudioClipRef.h"
#include "platform/audio/AudioSource.h"

namespace platform {
class GameObject;
class Template;
class Transform;
} // namespace platform

namespace ZAR {

class ZARPlayer : public platform::Component {
    NR_COMPONENT(ZARPlayer, platform::Component)
public:
    platform::Rect moveArea{-9, -5, 9, 5};    // recomputed from the screen on creation and on resize
    platform::Rect spawnArea{-8, -4, 8, 4};   // set by the game controller: enemies inside are targets
    std::string platform = "desktop";         // "desktop" or "mobile": the input scheme
    bool tiltControls = false;                // mobile only
    platform::Vec2 tiltOffset{0, 0.45f};      // the neutral holding angle, added to the accelerometer
    bool gamepadControls = false;             // the last stick input came from keyboard/gamepad axes
    bool mouseControls = false;               // the last stick input came from the mouse
    bool etcJoystickControls = false;         // steer by the on-screen joystick
    float health = 100;                       // its designed value becomes healthMax
    float healthMax = 0;                      // set before the first frame
    platform::ObjectRef healthBar;            // optional
    platform::TemplateRef lowHealthEffect;    // template; its attached copy is lowHealthEffectInstance
    platform::TemplateRef deathEffect;        // optional
    bool isDead = false;
    float removeDeadTime = 2.5f;
    float shield = 100;                       // its designed value becomes shieldMax
    float shieldMax = 0;
    float rechargeSpeed = 10;                 // shield per second
    float rechargeDelay = 2;                  // quiet seconds after damage before recharging
    float rechargeDelayCount = 0;             // seconds since the last damage
    platform::ObjectRef shieldBar;            // optional
    platform::TemplateRef shieldEffect;       // optional shield flash
    float speed = 4;
    float meleeDamage = 1;
    platform::TemplateRef meleeEffect;        // optional
    platform::Vec3 targetPosition;            // followed in mouse and touch control; z kept 0
    std::vector<platform::TemplateRef> weapons; // each carries a ZARWeapon
    int weaponIndex = 0;                      // 0-based; negative means none
    platform::ObjectRef currentWeapon;        // the weapon instance attached to the ship
    std::string targetTag = "Enemy";          // targets, melee victims and the weapon's target tag
    platform::ObjectRef currentTarget;        // the enemy handed to the weapon
    platform::AnimationClipRef defaultAnimation, hitAnimation;
    float magnetRange = 0;                    // 0 turns the pull off
    float magnetSpeed = 1;
    std::string magnetTag = "Magnet";
    std::vector<platform::AudioClipRef> audioMelee; // one picked at random per contact
    std::string audioSourceTag = "GameController";
    platform::Ref<platform::AudioSource> audioSource; // found before the first frame; enables contact sounds

    platform::ObjectRef lowHealthEffectInstance; // the attached, deactivated copy of lowHealthEffect

    void Awake() override;
    void Start() override;
    void Update() override;
    // Logs where the ship ended on the screen and the area it was kept in, for window checks.
    void OnApplicationQuit() override;
    void OnCollisionEnter2D(const platform::Collision2D& collision) override;
    void OnTriggerEnter2D(platform::Collider2D& other) override;

    // A contact with another object: melee on objects tagged targetTag.
    void Contact(platform::GameObject& other);

    // Recomputes moveArea from the screen and the main camera (a 2.5-unit band left free at the top).
    void AdjustPositions();
    // Samples the bar's "BarProgress" state at the fill level; a null bar is skipped.
    void UpdateBar(platform::Transform* bar, float currentValue, float maxValue);
    // Replaces the weapon instance by one of weapons[setValue]; nothing while weaponIndex is negative.
    void SetWeapon(int setValue);
    void FindTarget();
    void MeleeEffect(platform::GameObject* otherObject);
    // Message "DamageShield": empties the shield and takes the full damage from health.
    void DamageShield(float damageValue);
    // Message "ChangeHealth" (a sequence).
    platform::Sequence ChangeHealth(float changeValue);
    // Message "ShieldHitEffect" (a sequence), only while the shield holds.
    platform::Sequence ShieldHitEffect(const platform::Template* hitEffect);
    // Message "HitEffect", once the shield is down.
    void HitEffect(const platform::Template* hitEffect);
    void ChangeSpeed(float changeValue);
    void ChangeMelee(float changeValue);
    void ChangeMagnetRange(float changeValue);
    void ChangeMagnetSpeed(float changeValue);
    // 1-based weapon choice; 0 sets no weapon and leaves the current instance in place.
    void ChangeWeaponTo(float weaponId);
    void ChangeWeapon(float changeValue);
    // 1: no collider and a see-through "Base"; 0: restored; other values do nothing.
    void ToggleGhost(int toggleState);
    // Message "SetSpawnArea" (from the game controller).
    void SetSpawnArea(platform::Rect newArea);
    platform::Sequence WaitASec(float time);

    const platform::Vec3& TiltDirection() const { return tiltDirection; }
    const platform::Vec3& GamepadDirection() const { return gamepadDirection; }

private:
    void ReadInput();
    void Move(float d);
    void RechargeShield(float d);
    void PullMagnets(float d);

    platform::Vec3 tiltDirection;
    platform::Vec3 gamepadDirection;
    float lastScreenWidth = 0, lastScreenHeight = 0;
    bool warnedNoCamera = false;
    std::vector<platform::GameObject*> enemyScratch; // FindTarget's look-up, emptied after each use
};

} // namespace ZAR
