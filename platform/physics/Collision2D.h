#pragma once
// What a 2D contact call receives. Seen from the receiving object: `collider` is the other object's
// collider, `otherCollider` its own. Pointers are valid for the duration of the call only.
#include "platform/Math.h"

namespace platform {

class Collider2D;
class Rigidbody2D;
class GameObject;

struct ContactPoint2D {
    Vec2 point;           // world units
    Vec2 normal;          // from the receiving collider towards the other one
    float separation = 0; // negative while overlapping
};

struct Collision2D {
    Collider2D* collider = nullptr;        // the other collider
    Collider2D* otherCollider = nullptr;   // the receiving object's collider
    Rigidbody2D* rigidbody = nullptr;      // the other collider's body; null when it acts as static
    Rigidbody2D* otherRigidbody = nullptr; // the receiving collider's body
    GameObject* gameObject = nullptr;      // the other collider's object
    Vec2 relativeVelocity;                 // the other body's velocity minus the receiving one's, when contact began
    int contactCount = 0;                  // 0 in exit calls
    ContactPoint2D contacts[2];
};

} // namespace platform
