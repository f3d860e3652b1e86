/*
 * Supplies the tests with short builders for objects, colliders and bodies, and with a component
 * that records what physics calls on it. A test makes objects with Make, equips them through
 * Circle, Box, Body and AddProbe, advances with Steps and then reads Calls. The engine owns what
 * the builders create, so the returned pointers are good only until the object or component is
 * destroyed.
 */
#pragma once
// A fresh engine per test (its clock and physics settings with it); one frame is exactly one physics step.
// Probe components write every contact and trigger call they get to one shared list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Time.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/BoxCollider3D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace physics_test {

using Strings = std::vector<std::string>;

// The list is one static for the whole process and outlives each fixture, which is why the
// PhysicsTest constructor empties it.
inline Strings& Calls() {
    static Strings calls;
    return calls;
}

class Probe : public platform::Component {
    NR_COMPONENT(Probe, platform::Component)
public:
    std::string label = "P";
    bool destroyOnEnter = false;
    bool disableOtherOnEnter = false;
    platform::Collision2D lastCollision;
    int collisionEnters = 0;

    void OnTriggerEnter2D(platform::Collider2D& o) override;
    void OnTriggerStay2D(platform::Collider2D& o) override { Log("TriggerStay", o); }
    void OnTriggerExit2D(platform::Collider2D& o) override { Log("TriggerExit", o); }
    void OnCollisionEnter2D(const platform::Collision2D& c) override {
        // Keeps a copy for checks after the step. The pointers inside still refer to live objects
        // and must not be followed once those are destroyed.
        lastCollision = c;
        ++collisionEnters;
        Log("CollisionEnter", *c.collider);
    }
    void OnCollisionExit2D(const platform::Collision2D& c) override { Log("CollisionExit", *c.collider); }
    void OnTriggerEnter(platform::Collider3D& o) override;
    void OnCollisionEnter(platform::Collider3D& o) override;

private:
    // Builds entries such as "wall.CollisionEnter Ball": the receiver's label, the call, then the
    // name of the other object.
    void Log(const char* what, const platform::Component& other) {
        Calls().push_back(label + "." + what + " " + other.gameObject().name);
    }
};

class PhysicsTest : public ::testing::Test {
protected:
    static constexpr float kStep = 0.02f;
    PhysicsTest() {
        engine.Add<platform::PhysicsSystem>();
        Calls().clear();
    }
    void Steps(int n) { engine.Run(n, kStep); }
    platform::GameObject* Make(const std::string& name, platform::Vec2 at, float z = 0) {
        platform::GameObject* o = engine.CreateObject(name);
        o->transform().SetPosition({at.x, at.y, z});
        return o;
    }
    Probe* AddProbe(platform::GameObject* o, const std::string& label) {
        auto p = std::make_unique<Probe>();
        // The label is set before the engine gets the probe, so no call can be logged under the
        // default "P".
        p->label = label;
        return static_cast<Probe*>(engine.AddComponent(*o, std::move(p)));
    }
    template <class T> T* Add(platform::GameObject* o) {
        return static_cast<T*>(engine.AddComponent(*o, std::make_unique<T>()));
    }
    platform::CircleCollider2D* Circle(platform::GameObject* o, float r, bool trigger) {
        // The component joins the engine first and gets its values afterwards, so physics has to
        // pick up plain field writes made later.
        auto* c = Add<platform::CircleCollider2D>(o);
        c->radius = r;
        c->isTrigger = trigger;
        return c;
    }
    platform::BoxCollider2D* Box(platform::GameObject* o, platform::Vec2 size, bool trigger) {
        auto* c = Add<platform::BoxCollider2D>(o);
        c->size = size;
        c->isTrigger = trigger;
        return c;
    }
    platform::Rigidbody2D* Body(platform::GameObject* o, platform::RigidbodyType2D type, platform::Vec2 v = {}) {
        auto* rb = Add<platform::Rigidbody2D>(o);
        rb->bodyType = type;
        rb->SetVelocity(v);
        return rb;
    }
    // Valid in fixture tests because the constructor has already added the system.
    static platform::PhysicsSystem& System() { return *platform::PhysicsSystem::Current(); }
    platform::Engine engine;
};

} // namespace physics_test
