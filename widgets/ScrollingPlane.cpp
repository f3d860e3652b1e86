/*
 * Moves the plane up and down in two ways that must not run together: tweens, started by a release
 * or by the restore in Start, and frame-by-frame coasting in Update, switched on by bTranslating.
 * A press cancels both, a drag follows the pointer, and a release measures a speed and picks one
 * of the two. The range runs from the y noted in Start up to where the lower edge meets the bottom
 * bar.
 */
#include "widgets/ScrollingPlane.h"

#include <algorithm>
#include <cmath>

#include "platform/Fields.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/Time.h"
#include "platform/Transform.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/tween/Tween.h"

using namespace platform;

void ScrollingPlane::Reflect(TypeBuilder<ScrollingPlane>& b) {
    b.Field<&ScrollingPlane::bottomBar>().Message<&ScrollingPlane::OnDoneTweening>("OnDoneTweening");
}

float ScrollingPlane::Height() const {
    auto* box = GetComponent<BoxCollider2D>();
    // The absolute value keeps the height positive for a plane mirrored by a negative scale.
    return box ? box->size.y * std::fabs(transform().lossyScale().y) : 0;
}

float ScrollingPlane::BottomBarY() const {
    if (GameObject* bar = bottomBar.Get()) return bar->transform().position().y;
    return transform().position().y - Height() / 2; // no bar: the lower end never counts as overshot
}

void ScrollingPlane::Start() {
    // Taken before the restoring tween below moves the plane, since OnMouseUp and Update use this
    // y as the lower limit.
    v3InitialPositionAtStart = v3TopPos = transform().position();
    PassThroughPlane::Start();
    Camera* cam = Camera::main();
    Log::Info("Camera.main.pixelHeight=", cam ? cam->pixelHeight() : 0, " Screen.height=", Screen::height());
    float y = Preferences::GetFloat(kScrollKey, 0);
    // A saved 0 looks the same as nothing saved, and both leave the plane where it stands.
    if (y != 0) {
        Vec3 p = transform().position();
        Tween::MoveTo(gameObject(), {p.x, y, p.z},
                      {.time = kRestoreSeconds, .ease = "easeOutBack", .onComplete = "OnDoneTweening"});
    }
}

void ScrollingPlane::OnMouseDown() {
    Log::Info("ScrollingPlane::OnMouseDown");
    Tween::Stop(gameObject());
    bTranslating = false;
    v3StartPos = v3LastPos = HitPoint();
    fStartTime = Time::time();
    Log::Info("ScrollingPlane::OnMouseDown v3LastPos=", v3LastPos, " v3StartPos=", v3StartPos);
}

void ScrollingPlane::OnMouseDrag() {
    Vec3 hit = HitPoint();
    // Moves by the change since the last call, so v3LastPos.y has to advance with every drag or
    // the distance would be added twice.
    transform().Translate({0, hit.y - v3LastPos.y, 0});
    v3LastPos.y = hit.y;
    v3LastDragPos = hit;
    fLastDragTime = Time::time();
}

void ScrollingPlane::OnMouseUp() {
    Log::Info("ScrollingPlane::OnMouseUp v3LastPos=", v3LastPos, " v3StartPos=", v3StartPos);
    // v3Delta holds the release point first; speed() subtracts from it, and the result then
    // replaces it.
    v3Delta = {v3LastPos.x, HitPoint().y, v3LastPos.z};
    Tween::Stop(gameObject());
    float h = Height(), p = transform().position().y, b = BottomBarY();
    // Multiplying by the frame time turns a speed per second into a step per frame: 3 units in 0.5
    // s at 0.02 s a frame give 0.12.
    float now = Time::time(), frame = Time::deltaTime();
    // A release in the same instant as the press or the last drag has no speed to divide out.
    auto speed = [&](Vec3 from, float since) { return now > since ? (v3Delta - from) / (now - since) * frame : Vec3{}; };
    // Past an end, the speed is averaged over the whole press and handed to Update.
    if (p < v3TopPos.y || p - h / 2 > b) {
        v3Delta = speed(v3StartPos, fStartTime);
        mousePosDiff = v3Delta.y;
        bTranslating = true;
        return;
    }
    v3Delta = speed(v3LastDragPos, fLastDragTime);
    mousePosDiff = v3Delta.y;
    float c = 5 * mousePosDiff;
    // Slow flicks are raised to the minimum with their sign kept: a step of 0.01 gives c = 0.05,
    // which becomes 0.1.
    if (c > -kMinNudge && c < kMinNudge) {
        if (c > 0) c = kMinNudge;
        else if (c < 0) c = -kMinNudge;
        else c = std::clamp(v3LastDragPos.y - v3StartPos.y, -kMinNudge, kMinNudge);
    } else {
        c = std::clamp(c, -kMaxFlick, kMaxFlick);
    }
    Vec3 pos = transform().position();
    // With p = 4 and c = 3 the plane shoots to 10 and settles at 7. The second tween's delay
    // equals the first one's time, so they follow each other.
    Tween::MoveTo(gameObject(), {pos.x, p + 2 * c, pos.z}, {.time = kShootSeconds, .ease = "linear"});
    Tween::MoveTo(gameObject(), {pos.x, p + c, pos.z},
                  {.time = kSettleSeconds, .delay = kShootSeconds, .ease = "easeOutBack", .onComplete = "OnDoneTweening"});
    Log::Info("ScrollingPlane::OnMouseUp mousePosDiff=", mousePosDiff);
}

void ScrollingPlane::Update() {
    if (!bTranslating) return;
    Log::Info("mousePosDiff=", mousePosDiff);
    // mousePosDiff is already a step per frame, so no frame time is applied.
    transform().Translate({0, mousePosDiff, 0});
    if (mousePosDiff != 0) mousePosDiff *= kDecay;
    if (mousePosDiff > -kStopSpeed && mousePosDiff < kStopSpeed) bTranslating = false;
    float h = Height(), p = transform().position().y, b = BottomBarY();
    if (p < v3TopPos.y) {
        // Replaces the decayed step while the plane is too low; 2 units below the limit give 0.1
        // for the next frame, and the steps shrink as the gap closes.
        mousePosDiff = (v3TopPos.y - p) / kReturnDivisor;
    } else if (p - h / 2 > b) {
        Log::Info("hitting bottom");
        mousePosDiff = (h / 2 + b - p) / kReturnDivisor;
    }
}
