#pragma once
// Position, rotation and scale of a scene object, local to its parent, with world values derived
// on demand and kept until it or a parent changes. Euler angles are degrees. Owned by its
// GameObject; parent and children are kept by the engine.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/Math.h"

namespace platform {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : object(&owner) {}

    GameObject& gameObject() const { return *object; }

    Vec3 localPosition() const { return localPos; }
    void SetLocalPosition(Vec3 p) {
        localPos = p;
        Changed();
    }
    Quat localRotation() const { return localRot; }
    void SetLocalRotation(Quat q) {
        localRot = q;
        Changed();
    }
    Vec3 localEulerAngles() const { return localRot.EulerAngles(); }
    void SetLocalEulerAngles(Vec3 deg) { SetLocalRotation(Quat::Euler(deg)); }
    Vec3 localScale() const { return localScl; }
    void SetLocalScale(Vec3 s) {
        localScl = s;
        Changed();
    }

    Vec3 position() const;
    void SetPosition(Vec3 p);
    Quat rotation() const;
    void SetRotation(Quat q);
    Vec3 eulerAngles() const;
    void SetEulerAngles(Vec3 deg) { SetRotation(Quat::Euler(deg)); }
    Vec3 lossyScale() const;

    Vec3 right() const { return rotation() * Vec3{1, 0, 0}; }
    Vec3 up() const { return rotation() * Vec3{0, 1, 0}; }
    Vec3 forward() const { return rotation() * Vec3{0, 0, 1}; }

    void Translate(Vec3 delta) { SetPosition(position() + delta); }
    // Rotates by Euler degrees about the object's own axes.
    void Rotate(Vec3 deg) { SetLocalRotation(localRot * Quat::Euler(deg)); }
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;

    Transform* parent() const;
    // worldPositionStays keeps the world pose; otherwise the local values are kept.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children.size()); }
    Transform* GetChild(int index) const;
    // Descendant by a path of child names ("Base/Score"); inactive ones included; null if absent.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& other) const;
    int GetSiblingIndex() const;
    Transform* root() const;

    // Changes whenever the world pose may have: this transform's or a parent's values, or its parent.
    // Lets a reader (a collider, a sprite) keep what it derived from the pose until then.
    uint32_t Version() const { return version; }

private:
    // This transform and everything below it moved.
    void Changed();

    friend class GameObject;
    friend class Engine;
    GameObject* object;
    Transform* parentTf = nullptr;
    std::vector<Transform*> children;
    Vec3 localPos;
    Quat localRot;
    Vec3 localScl{1, 1, 1};
    uint32_t version = 1;
    // World values as of a version (0: none yet); computed as before, only not again until a change.
    mutable uint32_t posVersion = 0, rotVersion = 0, scaleVersion = 0;
    mutable Vec3 worldPos;
    mutable Quat worldRot;
    mutable Vec3 worldScale{1, 1, 1};
    // The Euler angles of the world rotation last asked for (read every frame by a moving shot).
    mutable Quat eulerOf;
    mutable Vec3 euler;
    mutable bool eulerKnown = false;
};

} // namespace platform
