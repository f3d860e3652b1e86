/*
 * Turns pointer events into layer changes, calls to the plane and reports to the handler. A press
 * records where and when it began, drags raise the largest distance seen, and IsValidClick
 * compares these with the pointer's present place. Awake fills the layer references that the show
 * and hide methods use; Start fixes the plane that HitPoint measures against and looks for a
 * handler if none was assigned. Keyboard activation skips the measuring and goes straight to the
 * handler.
 */
#include "widgets/GenericButton.h"

#include <cmath>

#include "audio/SoundFxManager.h"
#include "platform/Engine.h"
#include "platform/Fields.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/TextMesh.h"
#include "progress/Util.h"

using namespace platform;

// HideDownState is registered under the same string that OnMouseDown passes to Invoke, so a rename
// has to change both.
void GenericButton::Reflect(TypeBuilder<GenericButton>& b) {
    b.Field<&GenericButton::mController>()
        .Field<&GenericButton::mLabel>()
        .Field<&GenericButton::mContainerPlane>()
        .Field<&GenericButton::highlighter>()
        .Field<&GenericButton::downStateLayer>()
        .Field<&GenericButton::tabbingLeft>()
        .Field<&GenericButton::tabbingRight>()
        .Field<&GenericButton::tabbingUp>()
        .Field<&GenericButton::tabbingDown>()
        .Message<&GenericButton::HideDownState>("HideDownState")
        .Message<&GenericButton::ShowDownState>("ShowDownState");
}

namespace {
GameObject* Child(const Component& c, std::string_view name) {
    Transform* t = c.transform().Find(name);
    return t ? &t->gameObject() : nullptr;
}
} // namespace

void GenericButton::Awake() {
    // Whatever the two fields held is overwritten. The lookups come before the two calls below,
    // which switch the found layers off; a missing layer is skipped there.
    highlighter = Child(*this, "Highlighter");
    downStateLayer = Child(*this, "DownState");
    Unhighlight();
    HideDownState();
}

void GenericButton::Start() {
    // Taken once and not updated when the button moves. With the normal along z only the z of the
    // position matters, so sliding in x or y changes nothing.
    mHitPlane = {transform().position(), {0, 0, 1}};
    if (GameObject* text = Child(*this, "Text"))
        if (auto* mesh = text->GetComponent<TextMesh>()) mesh->SetText(mLabel);
    if (!mController)
        if (GameObject* o = Engine::Current().Find("ScreenController")) mController = o->GetComponent<ScreenButtonHandler>();
}

Vec2 GenericButton::PointerPosition() {
    if (Input::touchCount() > 0) return Input::GetTouch(0).position;
    return Input::mousePosition().xy();
}

Vec3 GenericButton::HitPoint() const {
    Camera* cam = Camera::main();
    if (!cam) return {};
    Vec2 p = PointerPosition();
    Ray ray = cam->ScreenPointToRay({p.x, p.y, 0});
    float denom = Vec3::Dot(mHitPlane.normal, ray.direction);
    // A ray almost parallel to the plane would make the division below blow up.
    if (std::fabs(denom) < 1e-6f) return {};
    // With origin (2, 1, -10), direction (0, 0, 1) and the plane at z = 0, denom is 1, t is 10 and
    // the hit is (2, 1, 0). A negative t means the plane lies behind the ray's origin.
    float t = Vec3::Dot(mHitPlane.point - ray.origin, mHitPlane.normal) / denom;
    if (t < 0) return {};
    return ray.origin + ray.direction * t;
}

void GenericButton::OnMouseDown() {
    Log::Info("GenericButton OnMouseDown");
    mIsClicked = false;
    // The reference values for IsValidClick and for later drags; they must be set before the test
    // further down runs.
    mClickWorldPosition = HitPoint();
    mClickScreenPosition = PointerPosition();
    mDragMaxDistance = 0;
    mMouseDownTime = Time::time();
    ShowDownState();
    if (PassThroughPlane* plane = ContainerPlane()) plane->MouseDownFromButton();
    Util::SetTouchDetected(true); // the keyboard navigator stops highlighting
    mIsClicked = IsValidClick();
    if (ScreenButtonHandler* c = Controller(); c && !ContainerPlane()) c->HandleButtonClick(*this);
    Invoke("HideDownState", kDownStateSeconds);
}

void GenericButton::OnMouseDrag() {
    float d = Vec3::Distance(HitPoint(), mClickWorldPosition);
    mDragMaxDistance = std::max(mDragMaxDistance, d);
    if (PassThroughPlane* plane = ContainerPlane()) plane->MouseDragFromButton();
}

// No click is reported here. A release within 0.15 s hides the layer ahead of the call scheduled
// at the press.
void GenericButton::OnMouseUp() {
    if (PassThroughPlane* plane = ContainerPlane()) plane->MouseUpFromButton();
    HideDownState();
}

// Measures against the last press. A release 0.3 units away after 0.2 s passes the first test; one
// after 1.2 s fails it but still counts if the pointer is 12 pixels from its start, and not at 25.
// The second test looks at the end points only, not at the largest drag.
bool GenericButton::IsValidClick() {
    float d = Vec3::Distance(HitPoint(), mClickWorldPosition);
    float t = Time::time() - mMouseDownTime;
    Log::Info("GenericButton delta=", d, " mDragMaxDistance=", mDragMaxDistance, " deltaTimeSeconds=", t);
    if (d < kTapDistance && t < kTapSeconds && mDragMaxDistance < kTapMaxDrag) return true;
    Vec2 now = PointerPosition();
    float s = Vec2::Distance(now, mClickScreenPosition);
    Log::Info("GenericButton newScreenPosition=", now, " screenPosition=", mClickScreenPosition,
              " deltaScreenPosition=", s);
    return s < kHoldPixels && t < kHoldSeconds;
}

// No press came before, so neither position nor time is tested, and the click is reported even for
// a button on a plane.
void GenericButton::HandleKeyDownFromNonTouch() {
    if (PassThroughPlane* plane = ContainerPlane()) plane->MouseUpFromButton();
    if (ScreenButtonHandler* c = Controller()) c->HandleButtonClick(*this);
}

// Without a controller the answer is false, as if the controller had declined the move.
bool GenericButton::HandleTabbingLeft() { return Controller() && Controller()->HandleTabbingLeft(*this); }
bool GenericButton::HandleTabbingRight() { return Controller() && Controller()->HandleTabbingRight(*this); }
bool GenericButton::HandleTabbingUp() { return Controller() && Controller()->HandleTabbingUp(*this); }
bool GenericButton::HandleTabbingDown() { return Controller() && Controller()->HandleTabbingDown(*this); }

void GenericButton::SetText(const std::string& text) {
    // Stored as well as shown, so that a Start running later writes this text and not the former
    // label.
    mLabel = text;
    if (GameObject* child = Child(*this, "Text"))
        if (auto* mesh = child->GetComponent<TextMesh>()) mesh->SetText(text);
}

void GenericButton::ShowDownState() {
    if (GameObject* o = downStateLayer.Get()) o->SetActive(true);
}
void GenericButton::HideDownState() {
    if (GameObject* o = downStateLayer.Get()) o->SetActive(false);
}
void GenericButton::Highlight() {
    if (GameObject* o = highlighter.Get()) o->SetActive(true);
}
void GenericButton::Unhighlight() {
    if (GameObject* o = highlighter.Get()) o->SetActive(false);
}

void GenericButton::Enable(bool shouldEnable) {
    isEnabled = shouldEnable;
    if (GameObject* o = Child(*this, "DisabledState")) o->SetActive(!shouldEnable);
}

void GenericButton::PlayClickSound() {
    if (SoundFxManager* sfx = SoundFxManager::GetInstance()) sfx->PlayClickSound();
}
