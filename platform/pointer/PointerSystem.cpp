/*
 * Runs one press at a time as a small state machine that moves forward once per BeginFrame. The
 * source field says which device holds the press: a held press is first checked for release, then
 * gets its drag call, and a new press is looked for only when none is held. HitTest runs only at
 * the moment of pressing; the later calls go to the captured object without testing again.
 */
#include "platform/pointer/PointerSystem.h"

#include <algorithm>
#include <vector>

#include "platform/GameObject.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Physics3D.h"
#include "platform/render/Camera.h"

namespace platform {
namespace {

// A receiver may add components or destroy the object, so the loop indexes and reads the size
// again each turn, and ref is tested before the component list, which belongs to the object, is
// touched again.
template <class Call> void Notify(GameObject* obj, Call call) {
    if (!obj) return;
    ObjectRef ref(obj);
    const auto& comps = obj->Components();
    for (size_t i = 0; i < comps.size(); ++i) {
        Component* c = comps[i].get();
        if (c->IsActiveAndEnabled() && !c->IsDestroyed()) call(*c);
        if (!ref) return; // a receiver destroyed its own object
    }
}

// The right and top edges are excluded, so viewports side by side never both claim a point: with 0
// to 400 and 400 to 800, x = 400 is in the second only.
bool Inside(const Rect& r, Vec2 p) { return p.x >= r.x && p.y >= r.y && p.x < r.x + r.width && p.y < r.y + r.height; }

} // namespace

// Sorts a copy, so the shared camera list keeps its enabling order, which also decides between
// equal depths. Within one camera a 2D hit wins over a 3D one; a camera that finds nothing lets
// the next try.
GameObject* PointerSystem::HitTest(Vec2 screen) {
    std::vector<Camera*> cams(Camera::AllCameras().begin(), Camera::AllCameras().end());
    std::stable_sort(cams.begin(), cams.end(), [](Camera* a, Camera* b) { return a->depth > b->depth; });
    for (Camera* cam : cams) {
        if (!cam || !cam->IsActiveAndEnabled() || !Inside(cam->pixelRect(), screen)) continue;
        Vec3 world = cam->ScreenToWorldPoint({screen.x, screen.y, 0});
        std::vector<Collider2D*> hits;
        Physics2D::OverlapPointAll(world.xy(), hits);
        for (Collider2D* c : hits)
            if (c && cam->DrawsLayer(c->gameObject().layer)) return &c->gameObject();
        RaycastHit3D hit = Physics3D::Raycast(cam->ScreenPointToRay({screen.x, screen.y, 0}));
        if (hit && hit.gameObject && cam->DrawsLayer(hit.gameObject->layer)) return hit.gameObject;
    }
    return nullptr;
}

void PointerSystem::BeginFrame() {
    // Releases first, so a press and release by the same pointer end the capture cleanly.
    if (source == Source::Mouse && !Input::GetMouseButton(0)) {
        Notify(captured.Get(), [](Component& c) { c.OnMouseUp(); });
        // Cleared only after the call, so Captured() still names the object during OnMouseUp.
        captured = nullptr;
        source = Source::None;
    }
    if (source == Source::Touch) {
        // A finger that is no longer listed counts as released, just like an ended or cancelled
        // one.
        bool held = false;
        for (int i = 0; i < Input::touchCount(); ++i) {
            Touch t = Input::GetTouch(i);
            if (t.fingerId == fingerId && t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) held = true;
        }
        if (!held) {
            Notify(captured.Get(), [](Component& c) { c.OnMouseUp(); });
            captured = nullptr;
            source = Source::None;
        }
    }
    if (source != Source::None) {
        // A press that hit nothing also ends here, one frame later, without any drag call.
        if (!captured) source = Source::None; // the pressed object is gone: nothing more to tell
        else Notify(captured.Get(), [](Component& c) { c.OnMouseDrag(); });
        return;
    }
    if (Input::GetMouseButtonDown(0)) {
        GameObject* hit = HitTest(Input::mousePosition().xy());
        // The state is set before the call, so a handler of OnMouseDown already sees the object in
        // Captured().
        source = Source::Mouse;
        captured = hit;
        Notify(hit, [](Component& c) { c.OnMouseDown(); });
        return;
    }
    for (int i = 0; i < Input::touchCount(); ++i) {
        Touch t = Input::GetTouch(i);
        if (t.phase != TouchPhase::Began) continue;
        GameObject* hit = HitTest(t.position);
        source = Source::Touch;
        // Later frames find the finger by this id, not by its index in the touch list.
        fingerId = t.fingerId;
        captured = hit;
        Notify(hit, [](Component& c) { c.OnMouseDown(); });
        return;
    }
}

} // namespace platform
