/*
 * Runs the player's ship. Each frame Update picks the control scheme, reads input into a direction
 * or a point to follow, moves the ship, clamps it to moveArea, and only then aims, recharges the
 * shield and pulls magnets, so those work from the final position. Contacts and messages arrive
 * outside that path: Contact damages the other object, while damage to the ship goes through
 * ChangeHealth, which also restarts the recharge delay and handles death. Once isDead is set,
 * Update stops steering, aiming and recharging.
 */
#include "gameplay/ZARPlayer.h"

#include <algorithm>
#include <cmath>

#include "audio/SoundFxManager.h"
#include "gameplay/HitEffects.h"
#include "gameplay/PlayClip.h"
#include "gameplay/ZARWeapon.h"
#include "platform/Engine.h"
#include "platform/Fields.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/SceneData.h"
#include "platform/Time.h"
#include "platform/anim/Animation.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/Input.h"
#include "platform/input/VirtualJoystick.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Collision2D.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/services/Device.h"

using namespace platform;

namespace ZAR {

namespace {

constexpr float kTopBarBand = 2.5f;  // world units kept free at the top for the top bar
constexpr float kRollPerAxis = -15;  // degrees of roll at full stick or tilt
constexpr float kRollPerUnit = 3;    // degrees of roll per unit left to the followed point
constexpr float kTiltBoost = 1.5f;
constexpr float kLowHealth = 0.2f;   // fraction of healthMax below which the low-health effect shows
constexpr float kGhostAlpha = 0.3f;

// Bounds checked low first, so an inverted range ends at its lower bound.
float ClampLowFirst(float v, float lo, float hi) {
    if (v < lo) return lo;
    if (v > hi) return hi;
    return v;
}

// While the game is paused the followed point can still change though the ship does not move, so
// the roll is left alone; otherwise the ship would swing in place.
void SetRoll(Transform& tf, float degrees) {
    if (Time::timeScale() <= 0) return;
    Vec3 e = tf.eulerAngles();
    e.z = degrees;
    tf.SetEulerAngles(e);
}

} // namespace

void ZARPlayer::Reflect(TypeBuilder<ZARPlayer>& b) {
    b.Field<&ZARPlayer::moveArea>()
        .Field<&ZARPlayer::spawnArea>()
        .Field<&ZARPlayer::platform>()
        .Field<&ZARPlayer::tiltControls>()
        .Field<&ZARPlayer::tiltOffset>()
        .Field<&ZARPlayer::gamepadControls>()
        .Field<&ZARPlayer::mouseControls>()
        .Field<&ZARPlayer::etcJoystickControls>()
        .Field<&ZARPlayer::health>()
        .Field<&ZARPlayer::healthMax>()
        .Field<&ZARPlayer::healthBar>()
        .Field<&ZARPlayer::lowHealthEffect>()
        .Field<&ZARPlayer::deathEffect>()
        .Field<&ZARPlayer::isDead>()
        .Field<&ZARPlayer::removeDeadTime>()
        .Field<&ZARPlayer::shield>()
        .Field<&ZARPlayer::shieldMax>()
        .Field<&ZARPlayer::rechargeSpeed>()
        .Field<&ZARPlayer::rechargeDelay>()
        .Field<&ZARPlayer::rechargeDelayCount>()
        .Field<&ZARPlayer::shieldBar>()
        .Field<&ZARPlayer::shieldEffect>()
        .Field<&ZARPlayer::speed>()
        .Field<&ZARPlayer::meleeDamage>()
        .Field<&ZARPlayer::meleeEffect>()
        .Field<&ZARPlayer::targetPosition>()
        .Field<&ZARPlayer::weapons>()
        .Field<&ZARPlayer::weaponIndex>()
        .Field<&ZARPlayer::currentWeapon>()
        .Field<&ZARPlayer::targetTag>()
        .Field<&ZARPlayer::currentTarget>()
        .Field<&ZARPlayer::defaultAnimation>()
        .Field<&ZARPlayer::hitAnimation>()
        .Field<&ZARPlayer::magnetRange>()
        .Field<&ZARPlayer::magnetSpeed>()
        .Field<&ZARPlayer::magnetTag>()
        .Field<&ZARPlayer::audioMelee>()
        .Field<&ZARPlayer::audioSourceTag>()
        .Field<&ZARPlayer::audioSource>();
    // Senders reach these methods by string, and ZARItem takes its strings from item data, so a
    // method can be renamed freely but its string must keep matching that data.
    b.Message<&ZARPlayer::AdjustPositions>("AdjustPositions")
        .Message<&ZARPlayer::SetWeapon>("SetWeapon")
        .Message<&ZARPlayer::FindTarget>("FindTarget")
        .Message<&ZARPlayer::MeleeEffect>("MeleeEffect")
        .Message<&ZARPlayer::DamageShield>("DamageShield")
        .Message<&ZARPlayer::ChangeHealth>("ChangeHealth")
        .Message<&ZARPlayer::ShieldHitEffect>("ShieldHitEffect")
        .Message<&ZARPlayer::HitEffect>("HitEffect")
        .Message<&ZARPlayer::ChangeSpeed>("ChangeSpeed")
        .Message<&ZARPlayer::ChangeMelee>("ChangeMelee")
        .Message<&ZARPlayer::ChangeMagnetRange>("ChangeMagnetRange")
        .Message<&ZARPlayer::ChangeMagnetSpeed>("ChangeMagnetSpeed")
        .Message<&ZARPlayer::ChangeWeaponTo>("ChangeWeaponTo")
        .Message<&ZARPlayer::ChangeWeapon>("ChangeWeapon")
        .Message<&ZARPlayer::ToggleGhost>("ToggleGhost")
        .Message<&ZARPlayer::SetSpawnArea>("SetSpawnArea")
        .Message<&ZARPlayer::WaitASec>("WaitASec");
}

void ZARPlayer::Awake() { AdjustPositions(); }

void ZARPlayer::AdjustPositions() {
    Camera* cam = Camera::main();
    if (!cam) {
        // A scene may enable its camera after the ship wakes: the size stays unremembered, so the
        // next frame tries again.
        if (!warnedNoCamera) Log::Warning("ZARPlayer ", gameObject().name, ": no main camera; moveArea kept");
        warnedNoCamera = true;
        return;
    }
    lastScreenWidth = static_cast<float>(Screen::width());
    lastScreenHeight = static_cast<float>(Screen::height());
    const Vec3 bottomLeft = cam->ScreenToWorldPoint({0, 0, 0});
    const Vec3 topRight = cam->ScreenToWorldPoint({lastScreenWidth, lastScreenHeight, 0});
    // The rectangle's width and height hold the right and top edges, not sizes: corners (-3, -5)
    // and (3, 5) give {-3, -5, 3, 2.5}. The clamp in Update relies on this.
    moveArea = {bottomLeft.x, bottomLeft.y, topRight.x, topRight.y - kTopBarBand};
}

void ZARPlayer::OnApplicationQuit() {
    const Camera* cam = Camera::main();
    if (!cam) return;
    const Vec3 at = cam->WorldToScreenPoint(transform().position());
    Log::Info("ZARPlayer ", gameObject().name, ": screen point ", at.x, " ", at.y, " on ", Screen::width(), "x",
              Screen::height(), ", moveArea ", moveArea);
}

void ZARPlayer::Start() {
    Engine& engine = Engine::Current();
    // A phone or tablet overrides the stored platform. This must come before the next line, which
    // drops tilt control everywhere but on mobile.
    if (Device::IsAndroid() || Device::IsIOS()) platform = "mobile";
    if (platform != "mobile") tiltControls = false;

    if (const Template* t = lowHealthEffect.Get()) {
        if (GameObject* fx = engine.Instantiate(*t, transform().position(), transform().rotation())) {
            fx->transform().SetParent(&transform());
            // Created once and kept hidden as a child of the ship; ChangeHealth switches it on and
            // off.
            fx->SetActive(false);
            lowHealthEffectInstance = fx;
        }
    }

    // The starting values become the maxima, replacing any stored ones, and must be set before the
    // bars are drawn against them.
    healthMax = health;
    shieldMax = shield;
    if (healthBar) UpdateBar(&healthBar->transform(), health, healthMax);
    if (shieldBar) UpdateBar(&shieldBar->transform(), shield, shieldMax);

    SetWeapon(weaponIndex);
    rechargeDelayCount = 0;

    // As in ZARItem, the source found here only switches the contact sounds on; Contact plays them
    // through SoundFxManager.
    if (!audioSourceTag.empty() && !audioMelee.empty()) {
        if (GameObject* holder = engine.FindWithTag(audioSourceTag)) {
            audioSource = holder->GetComponent<AudioSource>();
            if (!audioSource)
                Log::Warning("ZARPlayer ", gameObject().name, ": \"", audioSourceTag,
                             "\" has no audio source; contact sounds off");
        } else {
            Log::Warning("ZARPlayer ", gameObject().name, ": no object tagged \"", audioSourceTag,
                         "\"; contact sounds off");
        }
    }
}

void ZARPlayer::Update() {
    // Comes first so that the clamp below uses the borders of the current screen size.
    if (static_cast<float>(Screen::width()) != lastScreenWidth ||
        static_cast<float>(Screen::height()) != lastScreenHeight)
        AdjustPositions();

    // The device used last stays in charge while nothing moves; when both move in one frame, the
    // mouse wins.
    if (Input::GetAxis("Mouse X") != 0 || Input::GetAxis("Mouse Y") != 0) {
        mouseControls = true;
        gamepadControls = false;
    } else if (Input::GetAxis("Horizontal") != 0 || Input::GetAxis("Vertical") != 0) {
        gamepadControls = true;
        mouseControls = false;
    }

    if (isDead) return;

    const float d = Time::deltaTime();
    ReadInput();
    // Move measures a 3D distance to this point, so a z left over from the camera conversion would
    // make the target seem farther away than it is.
    targetPosition.z = 0;
    Move(d);

    Transform& tf = transform();
    Vec3 pos = tf.position();
    pos.x = ClampLowFirst(pos.x, moveArea.x, moveArea.width);
    pos.y = ClampLowFirst(pos.y, moveArea.y, moveArea.height);
    tf.SetPosition(pos);

    FindTarget();
    RechargeShield(d);
    if (magnetRange > 0) PullMagnets(d);
}

void ZARPlayer::ReadInput() {
    Camera* cam = Camera::main();
    if (platform == "desktop") {
        // Gamepad input gives a direction, mouse input a point in the world; Move must take the
        // matching branch, which is why both test gamepadControls first.
        if (gamepadControls) {
            gamepadDirection = {Input::GetAxis("Horizontal"), Input::GetAxis("Vertical"), 0};
        } else if (cam) {
            targetPosition = cam->ScreenToWorldPoint(Input::mousePosition());
        }
    } else if (platform == "mobile") {
        if (tiltControls) {
            const Vec3 a = Input::acceleration();
            // The offset shifts the neutral pose: a reading of -0.5 with an offset of 0.5 counts
            // as no tilt.
            tiltDirection = {a.x + tiltOffset.x, a.y + tiltOffset.y, a.z};
        } else if (Input::touchCount() > 0 && cam) {
            // With no finger down targetPosition keeps its last value, so the ship goes on to the
            // point last touched.
            const Vec2 p = Input::GetTouch(0).position;
            targetPosition = cam->ScreenToWorldPoint({p.x, p.y, 0});
        }
    }
}

void ZARPlayer::Move(float d) {
    Transform& tf = transform();
    Vec3 pos = tf.position();
    float roll;
    // The order is the priority when several schemes are on: gamepad, tilt, on-screen joystick,
    // then following the point.
    if (gamepadControls) {
        pos.x += gamepadDirection.x * speed * d;
        pos.y += gamepadDirection.y * speed * d;
        roll = gamepadDirection.x * kRollPerAxis;
    } else if (tiltControls) {
        pos.x += tiltDirection.x * speed * kTiltBoost * d;
        pos.y += tiltDirection.y * speed * kTiltBoost * d;
        roll = tiltDirection.x * kRollPerAxis;
    } else if (etcJoystickControls) {
        pos.x += platform::VirtualJoystick::Axis("Horizontal") * speed * d;
        pos.y += platform::VirtualJoystick::Axis("Vertical") * speed * d;
        roll = gamepadDirection.x * kRollPerAxis; // the joystick's own x does not roll the ship
    } else {
        const float a = std::atan2(targetPosition.y - pos.y, targetPosition.x - pos.x);
        const float dist = Vec3::Distance(pos, targetPosition);
        const float step = speed * d;
        // Far away the ship flies at constant speed; within four steps it eases in by a fraction
        // of the remaining gap. With speed 10 and a frame of 0.02 s the step is 0.2 and the limit
        // 0.8; from 0.5 away, t is 0.4 and the ship moves 0.2. Capping t at 1 keeps a long frame
        // from overshooting the point.
        if (dist > step * 4) {
            pos.x += std::cos(a) * step;
            pos.y += std::sin(a) * step;
        } else {
            const float t = Clamp01(d * speed * 2);
            pos.x = Lerp(pos.x, targetPosition.x, t);
            pos.y = Lerp(pos.y, targetPosition.y, t);
        }
        // Uses the position after the step, so the roll fades as the ship arrives: a point still 2
        // units to the right gives -6 degrees, the same sign as a stick pushed right.
        roll = (pos.x - targetPosition.x) * kRollPerUnit;
    }
    tf.SetPosition(pos);
    SetRoll(tf, roll);
}

void ZARPlayer::RechargeShield(float d) {
    // Counts the time since the last damage, as ChangeHealth sets the counter back to 0. The frame
    // that completes the delay adds no shield yet; recharging begins with the next one.
    if (rechargeDelayCount < rechargeDelay) {
        rechargeDelayCount += d;
        return;
    }
    shield = std::min(shield + rechargeSpeed * d, shieldMax);
    if (shieldBar) UpdateBar(&shieldBar->transform(), shield, shieldMax);
}

void ZARPlayer::PullMagnets(float d) {
    std::vector<GameObject*> items;
    Engine::Current().FindGameObjectsWithTag(magnetTag, items);
    const Vec3 ship = transform().position();
    for (GameObject* item : items) {
        Transform& it = item->transform();
        Vec3 p = it.position();
        // An object exactly at magnetRange is still pulled, and z counts in the distance though
        // only x and y change.
        if (Vec3::Distance(p, ship) > magnetRange) continue;
        const float a = std::atan2(ship.y - p.y, ship.x - p.x);
        p.x += std::cos(a) * magnetSpeed * d;
        p.y += std::sin(a) * magnetSpeed * d;
        it.SetPosition(p);
    }
}

void ZARPlayer::FindTarget() {
    // A member list is reused so that its storage survives between frames; it is emptied before
    // and after use, so no pointer to an enemy is kept past this call.
    std::vector<GameObject*>& enemies = enemyScratch;
    enemies.clear();
    Engine::Current().FindGameObjectsWithTag(targetTag, enemies);
    const Vec3 ship = transform().position();
    for (GameObject* e : enemies) {
        const Vec3 p = e->transform().position();
        // spawnArea also holds edges in width and height. An enemy exactly on an edge does not
        // qualify as a new target.
        if (!(spawnArea.x < p.x && p.x < spawnArea.width && spawnArea.y < p.y && p.y < spawnArea.height)) continue;
        // The search starts from the target of the last frame, so that target is replaced only by
        // an enemy strictly nearer to the ship; at equal distance it stays.
        GameObject* current = currentTarget.Get();
        if (!current || Vec3::Distance(p, ship) < Vec3::Distance(current->transform().position(), ship))
            currentTarget = e;
    }
    enemies.clear();
    GameObject* target = currentTarget.Get();
    GameObject* weapon = currentWeapon.Get();
    if (target && weapon) weapon->SendMessage("SetTarget", MessageArg(&target->transform()));
}

void ZARPlayer::SetWeapon(int setValue) {
    // The index built from is the one checked: a negative one means no weapon, one past the list is
    // refused and the current weapon stays.
    if (setValue < 0) return;
    if (setValue >= static_cast<int>(weapons.size())) {
        Log::Warning("ZARPlayer ", gameObject().name, ": no weapon ", setValue, " of ", weapons.size(),
                     "; the current one stays");
        return;
    }
    Engine& engine = Engine::Current();
    // The old weapon goes before the new one is built, and the reference is cleared at once. An
    // empty entry in the list therefore leaves the ship unarmed, unlike an index outside the list,
    // which returned earlier.
    if (GameObject* old = currentWeapon.Get()) engine.Destroy(old);
    currentWeapon = nullptr;
    const Template* t = weapons[static_cast<size_t>(setValue)].Get();
    if (!t) return;
    GameObject* w = engine.Instantiate(*t, transform().position(), Quat{});
    if (!w) return;
    w->transform().SetParent(&transform());
    currentWeapon = w;
    // The weapon takes over the ship's targetTag, so both hunt the same objects.
    if (auto* weapon = w->GetComponent<ZARWeapon>()) weapon->targetTag = targetTag;
    else Log::Warning("ZARPlayer ", gameObject().name, ": weapon ", t->name, " has no ZARWeapon");
}

void ZARPlayer::OnCollisionEnter2D(const Collision2D& collision) {
    if (collision.gameObject) Contact(*collision.gameObject);
}

void ZARPlayer::OnTriggerEnter2D(Collider2D& other) { Contact(other.gameObject()); }

void ZARPlayer::Contact(GameObject& other) {
    if (!other.CompareTag(targetTag)) return;
    // ChangeHealth adds its argument, so damage is sent as a negative number: a meleeDamage of 5
    // arrives as -5.
    other.SendMessage("ChangeHealth", MessageArg(-meleeDamage));
    if (meleeEffect.IsSet()) MeleeEffect(&other);
    if (audioSource && !audioMelee.empty()) {
        const size_t n = audioMelee.size();
        const size_t i = std::min(n - 1, static_cast<size_t>(std::floor(Random::Value() * static_cast<float>(n))));
        if (SoundFxManager* fx = SoundFxManager::GetInstance()) fx->Play(audioMelee[i]);
    }
}

void ZARPlayer::MeleeEffect(GameObject* otherObject) {
    const Template* t = meleeEffect.Get();
    if (!t) return;
    const Vec3 pos = transform().position();
    GameObject* fx = Engine::Current().Instantiate(*t, pos, Quat{});
    if (!fx || !otherObject) return;
    const Vec3 op = otherObject->transform().position();
    const float z = fx->transform().position().z;
    // Puts the effect halfway between the two objects and keeps its own z: a ship at (0, 0) and an
    // enemy at (2, 4) give (1, 2).
    fx->transform().SetPosition({(pos.x + op.x) * 0.5f, (pos.y + op.y) * 0.5f, z});
}

void ZARPlayer::DamageShield(float damageValue) {
    Log::Info("DamageShield ", damageValue);
    shield = 0;
    // Callers pass a positive amount of damage; it is negated because ChangeHealth treats negative
    // values as loss.
    StartSequence(ChangeHealth(-damageValue));
}

Sequence ZARPlayer::ChangeHealth(float changeValue) {
    Log::Info("ChangeHealth ", changeValue);
    // Healing stops at healthMax. The new value is stored before any wait, so hits that arrive
    // while a hit clip is playing add up.
    health = std::min(health + changeValue, healthMax);
    if (changeValue < 0) {
        rechargeDelayCount = 0;
        if (auto* anim = GetComponent<Animation>(); anim && hitAnimation.IsSet()) {
            PlayClip(*anim, hitAnimation);
            if (defaultAnimation.IsSet()) {
                // When both clips are set, everything below waits for the hit clip to end and then
                // reads health as it stands at that moment. The animation is looked up again
                // because it may be gone by then.
                co_await WaitSeconds(hitAnimation.length());
                if (auto* again = GetComponent<Animation>()) PlayClip(*again, defaultAnimation);
            }
        }
    }
    if (healthBar) UpdateBar(&healthBar->transform(), health, healthMax);
    // Also runs on healing, so the effect disappears again: with a healthMax of 100 it shows at 15
    // and is hidden at 25.
    if (GameObject* fx = lowHealthEffectInstance.Get()) fx->SetActive(health < healthMax * kLowHealth);

    if (health <= 0 && !isDead) {
        // Set before the wait below, so other ChangeHealth sequences that find health at 0 or less
        // cannot start a second death.
        isDead = true;
        Engine& engine = Engine::Current();
        if (GameObject* w = currentWeapon.Get()) engine.Destroy(w);
        currentWeapon = nullptr;
        if (const Template* t = deathEffect.Get())
            engine.Instantiate(*t, transform().position(), transform().rotation());
        // The ship's object stays in the scene for this time, with its weapon already gone and
        // Update no longer steering it.
        co_await WaitSeconds(removeDeadTime);
        // The ship's object goes at the end of this frame; this sequence still finishes now.
        engine.Destroy(&gameObject());
        if (GameObject* gc = engine.FindWithTag("GameController")) gc->SendMessage("Defeat");
        else Log::Warning("ZARPlayer ", gameObject().name, ": no object tagged \"GameController\" to tell of the defeat");
    }
}

Sequence ZARPlayer::ShieldHitEffect(const Template* hitEffect) {
    // The counterpart of HitEffect, which acts only when the shield is down: for the same shield
    // value just one of the two shows something.
    if (shield <= 0) co_return;
    float hitZ = 0;
    // The rotation given to the placed hit effect is passed on to lay the shield flash; it stays 0
    // when no effect was placed.
    if (GameObject* fx = HitEffects::Place(hitEffect)) hitZ = fx->transform().eulerAngles().z;
    const Template* flashTemplate = shieldEffect.Get();
    if (!flashTemplate) co_return;
    GameObject* flash = Engine::Current().Instantiate(*flashTemplate, transform().position(), transform().rotation());
    if (!flash) co_return;
    HitEffects::LayFlash(*flash, transform(), hitZ);
    // The flash may be destroyed by something else during the wait, so it is held through a
    // reference and checked before it is destroyed here.
    ObjectRef flashRef(flash);
    if (auto* anim = flash->GetComponent<Animation>(); anim && anim->clip.Get())
        co_await WaitSeconds(anim->clip.length());
    if (GameObject* f = flashRef.Get()) Engine::Current().Destroy(f);
}

void ZARPlayer::HitEffect(const Template* hitEffect) {
    if (shield <= 0) HitEffects::Place(hitEffect);
}

void ZARPlayer::UpdateBar(Transform* bar, float currentValue, float maxValue) {
    HitEffects::SampleBar(bar, "BarProgress", currentValue, maxValue);
}

void ZARPlayer::ChangeSpeed(float changeValue) { speed += changeValue; }
void ZARPlayer::ChangeMelee(float changeValue) { meleeDamage += changeValue; }
// Update pulls only while the range is above 0, so a change that brings it to 0 or lower switches
// the magnet off: -2 does so for a range of 2.
void ZARPlayer::ChangeMagnetRange(float changeValue) { magnetRange += changeValue; }
void ZARPlayer::ChangeMagnetSpeed(float changeValue) { magnetSpeed += changeValue; }

void ZARPlayer::ChangeWeaponTo(float weaponId) {
    // Weapon numbers in messages start at 1 and fractions are dropped: 2.9 becomes 2, which is
    // index 1. A number past the list is refused before weaponIndex changes, so the index keeps
    // matching the weapon in use.
    const int index = static_cast<int>(std::trunc(weaponId)) - 1;
    if (index >= static_cast<int>(weapons.size())) {
        Log::Warning("ZARPlayer ", gameObject().name, ": no weapon ", weaponId, " of ", weapons.size(),
                     "; weapon ", weaponIndex + 1, " stays");
        return;
    }
    weaponIndex = index;
    SetWeapon(weaponIndex);
}

void ZARPlayer::ChangeWeapon(float changeValue) {
    // A step past the end is not taken: with 3 weapons and index 2, a change of 1 gives 3, which
    // is not below 3, so the index stays and SetWeapon builds the same weapon anew.
    if (static_cast<float>(weaponIndex) + changeValue < static_cast<float>(weapons.size()))
        weaponIndex += static_cast<int>(std::trunc(changeValue));
    SetWeapon(weaponIndex);
}

void ZARPlayer::ToggleGhost(int toggleState) {
    // Values other than 0 and 1 are ignored and leave the ship in its present state.
    if (toggleState != 0 && toggleState != 1) return;
    const bool ghost = toggleState == 1;
    // A ghost has its collider off, so it neither deals nor takes contact hits through it; this
    // works even when the ship has no "Base" child.
    if (auto* col = GetComponent<Collider2D>()) col->SetEnabled(!ghost);
    Transform* base = transform().Find("Base");
    if (!base) return;
    // Reaches only the direct children of "Base". Leaving ghost mode sets their alpha to 1,
    // whatever it was before.
    for (int i = 0; i < base->childCount(); ++i)
        if (auto* sprite = base->GetChild(i)->gameObject().GetComponent<SpriteRenderer>())
            sprite->color.a = ghost ? kGhostAlpha : 1.0f;
}

// Replaces the area in which FindTarget accepts new targets; the rectangle must carry its right
// and top edges in width and height.
void ZARPlayer::SetSpawnArea(Rect newArea) { spawnArea = newArea; }

Sequence ZARPlayer::WaitASec(float time) { co_await WaitSeconds(time); }

} // namespace ZAR
