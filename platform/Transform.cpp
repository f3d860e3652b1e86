/*
 * Keeps each transform's local values as the source of truth and derives world values by walking
 * up through the parents. Setters convert a world value to a local one and call Changed, which
 * gives the whole subtree new versions; a cached world value holds only while its stored version
 * matches. SetParent relinks the hierarchy and then tells the engine.
 */
#include "platform/Transform.h"

#include <algorithm>
#include <cassert>
#include <cstring>

#include "platform/Engine.h"
#include "platform/GameObject.h"

namespace platform {

void Transform::Changed() {
    // Skips 0 when the counter wraps, because 0 marks a world value not computed yet.
    if (++version == 0) version = 1;
    for (Transform* c : children) c->Changed();
}

// A root's world position is its local one, so it needs no cache.
Vec3 Transform::position() const {
    if (!parentTf) return localPos;
    if (posVersion != version) {
        worldPos = parentTf->TransformPoint(localPos);
        posVersion = version;
    }
    return worldPos;
}

void Transform::SetPosition(Vec3 p) {
    localPos = parentTf ? parentTf->InverseTransformPoint(p) : p;
    Changed();
}

Quat Transform::rotation() const {
    if (!parentTf) return localRot;
    if (rotVersion != version) {
        worldRot = parentTf->rotation() * localRot;
        rotVersion = version;
    }
    return worldRot;
}

Vec3 Transform::eulerAngles() const {
    const Quat q = rotation();
    // The very same rotation, bit for bit (so -0 is not 0), has the same angles.
    if (!eulerKnown || std::memcmp(&q, &eulerOf, sizeof q) != 0) {
        euler = q.EulerAngles();
        eulerOf = q;
        eulerKnown = true;
    }
    return euler;
}

void Transform::SetRotation(Quat q) {
    // Undoes the parent's rotation, so that rotation() multiplies back to q.
    localRot = parentTf ? parentTf->rotation().Inverse() * q : q;
    Changed();
}

Vec3 Transform::lossyScale() const {
    if (!parentTf) return localScl;
    if (scaleVersion != version) {
        worldScale = Vec3::Scale(parentTf->lossyScale(), localScl);
        scaleVersion = version;
    }
    return worldScale;
}

// Scales, rotates, then moves, and repeats this in each parent up to the root.
Vec3 Transform::TransformPoint(Vec3 local) const {
    Vec3 p = localRot * Vec3::Scale(localScl, local) + localPos;
    return parentTf ? parentTf->TransformPoint(p) : p;
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    Vec3 p = parentTf ? parentTf->InverseTransformPoint(world) : world;
    p = localRot.Inverse() * (p - localPos);
    // An axis scaled to about zero can't be inverted, so it yields 0 rather than infinity.
    auto inv = [](float s) { return std::fabs(s) > 1e-12f ? 1.0f / s : 0.0f; };
    return Vec3::Scale(p, {inv(localScl.x), inv(localScl.y), inv(localScl.z)});
}

Transform* Transform::parent() const { return parentTf; }

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parentTf) return;
    assert((!newParent || !newParent->IsChildOf(*this)) && "SetParent would make a transform its own ancestor");
    // Still refuses a cycle where asserts are compiled out; with one, Changed would recurse
    // without end.
    if (newParent && newParent->IsChildOf(*this)) return;
    // The world pose and active state must be read before relinking, as they depend on the old
    // parent.
    Vec3 wp = position();
    Quat wr = rotation();
    Vec3 ws = lossyScale();
    bool wasActive = object->activeInHierarchy();
    if (parentTf) {
        auto& sib = parentTf->children;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    }
    parentTf = newParent;
    if (newParent) newParent->children.push_back(this);
    Changed();
    if (worldPositionStays) {
        SetPosition(wp);
        SetRotation(wr);
        Vec3 ps = parentTf ? parentTf->lossyScale() : Vec3::One();
        // World scale 3 under a parent scale of 2 gives local 1.5; a parent scale near zero leaves
        // the world value undivided.
        auto div = [](float a, float b) { return std::fabs(b) > 1e-12f ? a / b : a; };
        localScl = {div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)};
        Changed();
    }
    Engine::Current().HierarchyChanged(*object, wasActive);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children[static_cast<size_t>(index)];
}

// Empty parts are skipped, so "Base//Score" equals "Base/Score" and an empty path returns this
// transform. The first live child with a matching name wins, with no backtracking to a later
// namesake.
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty() && cur) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty()) continue;
        const Transform* next = nullptr;
        for (Transform* c : cur->children) {
            if (c->object->name == part && !c->object->IsDestroyed()) {
                next = c;
                break;
            }
        }
        cur = next;
    }
    return const_cast<Transform*>(cur);
}

// Counts the transform as its own child, which also stops SetParent from parenting it to itself.
bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parentTf)
        if (t == &other) return true;
    return false;
}

int Transform::GetSiblingIndex() const {
    if (!parentTf) return 0;
    auto it = std::find(parentTf->children.begin(), parentTf->children.end(), this);
    return static_cast<int>(it - parentTf->children.begin());
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parentTf) t = t->parentTf;
    return const_cast<Transform*>(t);
}

} // namespace platform
