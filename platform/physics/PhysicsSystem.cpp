#include "platform/physics/PhysicsSystem.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Collider3D.h"

namespace platform {

namespace {

constexpr float kFriction = 0.4f; // the usual engines' default material; no bounce
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;

uint64_t Key(int32_t a, int32_t b) { return (uint64_t(uint32_t(a)) << 32) | uint32_t(b); }
int32_t KeyA(uint64_t k) { return int32_t(k >> 32); }
int32_t KeyB(uint64_t k) { return int32_t(k & 0xffffffffu); }

bool Finite(float v) { return std::isfinite(v); }
bool Finite(Vec3 v) { return Finite(v.x) && Finite(v.y) && Finite(v.z); }

// Tolerates the rounding of a transform written through a parent.
bool Moved(float a, float b) { return std::fabs(a - b) > 1e-5f * (1.0f + std::fabs(b)); }
bool RotMoved(const b2Rot& a, const b2Rot& b) { return std::fabs(a.s - b.s) > 1e-5f || std::fabs(a.c - b.c) > 1e-5f; }

b2BodyType ToB2(RigidbodyType2D t) {
    switch (t) {
    case RigidbodyType2D::Kinematic: return b2_kinematicBody;
    case RigidbodyType2D::Static: return b2_staticBody;
    default: return b2_dynamicBody;
    }
}

int ClampLayer(int layer) { return layer >= 0 && layer < Physics2D::kLayerCount ? layer : 0; }

template <class Live, class Fn> void Send(GameObject& obj, Live&& live, Fn&& fn) {
    const auto& comps = obj.Components();
    const size_t n = comps.size(); // components added by a call wait for the next event
    for (size_t i = 0; i < n && i < comps.size(); ++i) {
        if (!live()) return;
        Component* c = comps[i].get();
        if (c->IsDestroyed()) continue;
        fn(*c);
    }
}

} // namespace

// Box2D asks this before it pairs two solid fixtures: the layer matrix decides.
class PhysicsSystem::Filter : public b2ContactFilter {
public:
    explicit Filter(PhysicsSystem& s) : sys(s) {}
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        uintptr_t ia = a->GetUserData().pointer, ib = b->GetUserData().pointer;
        if (!ia || !ib) return true;
        const ColliderSlot& sa = sys.slots[ia - 1];
        const ColliderSlot& sb = sys.slots[ib - 1];
        return (Physics2D::GetLayerCollisionMask(sa.layer) >> sb.layer) & 1u;
    }

private:
    PhysicsSystem& sys;
};

// Records the velocities at the moment two solid colliders begin touching; nothing else happens
// inside the step (the world is locked there).
class PhysicsSystem::Listener : public b2ContactListener {
public:
    explicit Listener(PhysicsSystem& s) : sys(s) {}
    void BeginContact(b2Contact* c) override {
        if (!sys.inStep) return;
        uintptr_t ia = c->GetFixtureA()->GetUserData().pointer, ib = c->GetFixtureB()->GetUserData().pointer;
        if (!ia || !ib || ia == ib) return;
        int32_t a = int32_t(ia - 1), b = int32_t(ib - 1);
        b2Vec2 rv = c->GetFixtureB()->GetBody()->GetLinearVelocity() - c->GetFixtureA()->GetBody()->GetLinearVelocity();
        if (a > b) {
            std::swap(a, b);
            rv = -rv;
        }
        sys.begins.push_back({Key(a, b), {rv.x, rv.y}});
    }

private:
    PhysicsSystem& sys;
};

// ---------------------------------------------------------------- installation

PhysicsSystem& PhysicsSystem::Install(Engine& engine) {
    return engine.Get<PhysicsSystem>();
}

PhysicsSystem* PhysicsSystem::Current() { return Engine::HasCurrent() ? Engine::Current().Find<PhysicsSystem>() : nullptr; }

PhysicsSystem::PhysicsSystem()
    : world(std::make_unique<b2World>(b2Vec2(Physics2D::gravity.x, Physics2D::gravity.y))),
      filter(std::make_unique<Filter>(*this)), listener(std::make_unique<Listener>(*this)) {
    world->SetContactFilter(filter.get());
    world->SetContactListener(listener.get());
    appliedGravity = Physics2D::gravity;
    settingsVersion = Physics2D::SettingsVersion();
}

PhysicsSystem::~PhysicsSystem() {
    world.reset();
}

int PhysicsSystem::Box2DFixtureCount() const {
    int n = 0;
    for (const b2Body* b = world->GetBodyList(); b; b = b->GetNext())
        for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) ++n;
    return n;
}

Rigidbody2D* PhysicsSystem::AttachedBody(const Collider2D& c) const {
    if (!c.registered()) return nullptr;
    const ColliderSlot& s = slots[size_t(c.slot.value - 1)];
    return s.body >= 0 ? bodies[size_t(s.body)].ref.Get() : nullptr;
}

// ---------------------------------------------------------------- registration

int32_t PhysicsSystem::NewColliderSlot() {
    if (!freeSlots.empty()) {
        int32_t i = freeSlots.back();
        freeSlots.pop_back();
        return i;
    }
    slots.emplace_back();
    return int32_t(slots.size() - 1);
}

int32_t PhysicsSystem::FindBodyFor(const Collider2D& c, const Rigidbody2D* excluding) const {
    for (const Transform* t = &c.gameObject().transform(); t; t = t->parent()) {
        std::vector<Rigidbody2D*> rbs;
        t->gameObject().GetComponents<Rigidbody2D>(rbs);
        for (Rigidbody2D* rb : rbs)
            if (rb != excluding && rb->state.value.slot) return rb->state.value.slot - 1;
    }
    return -1;
}

void PhysicsSystem::AddCollider(Collider2D& c) {
    assert(!c.registered() && "a collider is registered once");
    if (c.registered()) return;
    const int32_t i = NewColliderSlot();
    ColliderSlot& s = slots[size_t(i)];
    ResetSlot(s);
    s.used = true;
    s.gen = nextGen++;
    s.ref = &c;
    s.ptr = &c;
    s.object = c.gameObject().Id();
    s.trigger = c.isTrigger;
    s.layer = uint8_t(ClampLayer(c.gameObject().layer));
    c.slot.value = i + 1;
    ++liveColliders;
    int32_t body = FindBodyFor(c, nullptr);
    if (body >= 0) Attach(i, body);
}

void PhysicsSystem::Attach(int32_t index, int32_t body) {
    ColliderSlot& s = slots[size_t(index)];
    if (s.body >= 0) {
        auto& list = bodies[size_t(s.body)].colliders;
        list.erase(std::remove(list.begin(), list.end(), index), list.end());
        bodies[size_t(s.body)].massDirty = true;
    }
    DestroyFixtures(s);
    s.body = body;
    s.child = false;
    s.fixturesDirty = true;
    if (body >= 0) {
        BodySlot& b = bodies[size_t(body)];
        b.colliders.push_back(index);
        b.massDirty = true;
        Rigidbody2D* rb = b.ref.Get();
        s.child = rb && rb->gameObject().Id() != s.object;
    }
}

void PhysicsSystem::RemoveCollider(Collider2D& c, bool withCalls) {
    if (!c.registered()) return;
    const int32_t i = c.slot.value - 1;
    ++removals;
    // Exit calls may remove more colliders: one scratch list per depth, kept between frames.
    if (exitDepth == exitScratch.size()) exitScratch.emplace_back();
    std::vector<Event>& exits = exitScratch[exitDepth];
    exits.clear();
    auto collect = [&](std::vector<Pair>& pairs, EventKind kind) {
        auto keep = std::remove_if(pairs.begin(), pairs.end(), [&](const Pair& p) {
            if (KeyA(p.key) != i && KeyB(p.key) != i) return false;
            if (withCalls && p.delivered) {
                Event e{};
                e.kind = kind;
                e.key = p.key;
                e.sides = p.delivered;
                e.a = slots[size_t(KeyA(p.key))].ref;
                e.b = slots[size_t(KeyB(p.key))].ref;
                exits.push_back(e);
            }
            return true;
        });
        pairs.erase(keep, pairs.end());
    };
    collect(solidPairs, EventKind::CollisionExit);
    collect(triggerPairs, EventKind::TriggerExit);

    ColliderSlot& s = slots[size_t(i)];
    if (s.body >= 0) {
        auto& list = bodies[size_t(s.body)].colliders;
        list.erase(std::remove(list.begin(), list.end(), i), list.end());
        bodies[size_t(s.body)].massDirty = true;
    }
    DestroyFixtures(s);
    ResetSlot(s);
    freeSlots.push_back(i);
    c.slot.value = 0;
    --liveColliders;
    if (withCalls) {
        ++exitDepth;
        DispatchExits(exits);
        --exitDepth;
    }
    exitScratch[exitDepth].clear();
}

void PhysicsSystem::ResetSlot(ColliderSlot& s) {
    // A fresh slot that keeps its lists' storage, so a collider coming back allocates nothing.
    std::vector<ShapePiece> pieces = std::move(s.shape.pieces);
    std::vector<b2Fixture*> fixtures = std::move(s.fixtures);
    s = ColliderSlot{};
    pieces.clear();
    fixtures.clear();
    s.shape.pieces = std::move(pieces);
    s.fixtures = std::move(fixtures);
}

void PhysicsSystem::DestroyFixtures(ColliderSlot& s) {
    assert(!world->IsLocked() && "colliders change outside the Box2D step only");
    for (b2Fixture* f : s.fixtures) f->GetBody()->DestroyFixture(f);
    s.fixtures.clear();
    if (s.staticBody) world->DestroyBody(s.staticBody);
    s.staticBody = nullptr;
    s.fixturesDirty = true;
}

void PhysicsSystem::AddBody(Rigidbody2D& rb) {
    auto& st = rb.state.value;
    assert(!st.slot && "a body is registered once");
    if (st.slot) return;
    int32_t i;
    if (!freeBodies.empty()) {
        i = freeBodies.back();
        freeBodies.pop_back();
    } else {
        bodies.emplace_back();
        i = int32_t(bodies.size() - 1);
    }
    BodySlot& b = bodies[size_t(i)];
    b = BodySlot{};
    b.used = true;
    b.gen = nextGen++;
    b.ref = &rb;

    Transform& t = rb.transform();
    Vec3 p = t.position();
    if (!Finite(p)) p = {};
    b.rot = RotationOf(t.rotation());
    b.angle = b2Atan2(b.rot.s, b.rot.c);
    b.pos.Set(p.x, p.y);
    b.type = rb.bodyType;
    b.gravityScale = rb.gravityScale;
    b.drag = std::max(0.0f, rb.drag);
    b.angularDrag = std::max(0.0f, rb.angularDrag);
    b.mass = rb.mass;
    b.fixedRotation = rb.fixedRotation;
    b.bullet = rb.isBullet;

    b2BodyDef def;
    def.type = ToB2(b.type);
    def.position = b.pos;
    def.angle = b.angle;
    def.linearVelocity.Set(st.velocity.x, st.velocity.y);
    def.angularVelocity = st.angularVelocity * kDeg2Rad;
    def.gravityScale = b.gravityScale;
    def.linearDamping = b.drag;
    def.angularDamping = b.angularDrag;
    def.fixedRotation = b.fixedRotation;
    def.bullet = b.bullet;
    def.userData.pointer = uintptr_t(i + 1);
    b.body = world->CreateBody(&def);
    b.rot = b.body->GetTransform().q;
    st.body = b.body;
    st.slot = i + 1;
    ++liveBodies;

    // Colliders already enabled on this object or below now move with this body.
    std::vector<Collider2D*> cs;
    rb.gameObject().GetComponentsInChildren<Collider2D>(cs, true);
    for (Collider2D* c : cs) {
        if (!c->registered()) continue;
        int32_t si = c->slot.value - 1;
        if (slots[size_t(si)].body != i && FindBodyFor(*c, nullptr) == i) Attach(si, i);
    }
}

void PhysicsSystem::RemoveBody(Rigidbody2D& rb, bool withCalls) {
    auto& st = rb.state.value;
    if (!st.slot) return;
    const int32_t i = st.slot - 1;
    BodySlot& b = bodies[size_t(i)];
    b2Vec2 v = b.body->GetLinearVelocity();
    st.velocity = {v.x, v.y};
    st.angularVelocity = b.body->GetAngularVelocity() * kRad2Deg;
    std::vector<int32_t> attached = b.colliders;
    for (int32_t si : attached) {
        ColliderSlot& s = slots[size_t(si)];
        if (withCalls) {
            // The collider stays: it moves to a body further up, or acts as static.
            Collider2D* c = s.ref.Get();
            Attach(si, c ? FindBodyFor(*c, &rb) : -1);
        } else {
            // Teardown: the hierarchy may be half gone, so touch nothing but our own records.
            s.fixtures.clear(); // they go with the body below
            s.body = -1;
            s.fixturesDirty = true;
        }
    }
    world->DestroyBody(bodies[size_t(i)].body);
    bodies[size_t(i)] = BodySlot{};
    freeBodies.push_back(i);
    st.body = nullptr;
    st.slot = 0;
    --liveBodies;
}

void PhysicsSystem::Teleport(Rigidbody2D& rb, Vec2 p, float angle) {
    auto& st = rb.state.value;
    Transform& t = rb.transform();
    Vec3 cur = t.position();
    t.SetPosition({p.x, p.y, cur.z});
    if (!st.slot) return;
    BodySlot& b = bodies[size_t(st.slot - 1)];
    if (angle != b.angle) t.SetRotation(Quat::AxisAngle({0, 0, 1}, (angle - b.angle) * kRad2Deg) * t.rotation());
    b.body->SetTransform(b2Vec2(p.x, p.y), angle);
    b.pos = b.body->GetPosition();
    b.angle = angle;
    b.rot = RotationOf(t.rotation());
}

void PhysicsSystem::AddCollider3D(Collider3D& c) {
    if (c.slot.value) return;
    int32_t i;
    if (!free3D.empty()) {
        i = free3D.back();
        free3D.pop_back();
    } else {
        slots3D.emplace_back();
        i = int32_t(slots3D.size() - 1);
    }
    slots3D[size_t(i)] = {&c, &c, nextGen++, true};
    c.slot.value = i + 1;
}

void PhysicsSystem::RemoveCollider3D(Collider3D& c) {
    if (!c.slot.value) return;
    const int32_t i = c.slot.value - 1;
    ++removals;
    pairs3D.erase(std::remove_if(pairs3D.begin(), pairs3D.end(),
                                 [&](const Pair& p) { return KeyA(p.key) == i || KeyB(p.key) == i; }),
                  pairs3D.end());
    slots3D[size_t(i)] = Collider3DSlot{};
    free3D.push_back(i);
    c.slot.value = 0;
}

// ---------------------------------------------------------------- the step

void PhysicsSystem::FixedStep(float dt) {
    if (!(dt > 0)) return;
    ++steps;
    SyncSettings();
    SyncBodiesIn(dt);
    SyncColliders();
    FindTriggerPairs();
    inStep = true;
    begins.clear();
    world->Step(dt, kVelocityIterations, kPositionIterations);
    inStep = false;
    IntegrateOwnBodies(dt);
    SyncBodiesOut();
    FindSolidPairs();
    Find3DPairs();
    Dispatch();
}

void PhysicsSystem::SyncSettings() {
    if (Physics2D::gravity != appliedGravity) {
        appliedGravity = Physics2D::gravity;
        world->SetGravity(b2Vec2(appliedGravity.x, appliedGravity.y));
    }
    if (Physics2D::SettingsVersion() != settingsVersion) {
        settingsVersion = Physics2D::SettingsVersion();
        for (ColliderSlot& s : slots)
            for (b2Fixture* f : s.fixtures) f->Refilter();
    }
}

void PhysicsSystem::SyncBodiesIn(float dt) {
    for (BodySlot& b : bodies) {
        if (!b.used) continue;
        Rigidbody2D* rb = b.ref.Get();
        if (!rb) continue;
        b2Body* body = b.body;
        if (rb->bodyType != b.type) {
            b.type = rb->bodyType;
            body->SetType(ToB2(b.type));
            b.massDirty = true;
        }
        if (rb->gravityScale != b.gravityScale) body->SetGravityScale(b.gravityScale = rb->gravityScale);
        if (std::max(0.0f, rb->drag) != b.drag) body->SetLinearDamping(b.drag = std::max(0.0f, rb->drag));
        if (std::max(0.0f, rb->angularDrag) != b.angularDrag)
            body->SetAngularDamping(b.angularDrag = std::max(0.0f, rb->angularDrag));
        if (rb->fixedRotation != b.fixedRotation) body->SetFixedRotation(b.fixedRotation = rb->fixedRotation);
        if (rb->isBullet != b.bullet) body->SetBullet(b.bullet = rb->isBullet);
        if (rb->mass != b.mass) {
            b.mass = rb->mass;
            b.massDirty = true;
        }

        // Game code moved the transform since the last step: the body jumps there.
        Transform& t = rb->transform();
        Vec3 p = t.position();
        if (!Finite(p)) continue;
        b2Rot r = RotationOf(t.rotation());
        bool turned = RotMoved(r, b.rot);
        if (Moved(p.x, b.pos.x) || Moved(p.y, b.pos.y) || turned) {
            if (turned) {
                b.angle = b2Atan2(r.s, r.c);
                b.rot = r;
            }
            body->SetTransform(b2Vec2(p.x, p.y), b.angle);
            b.pos = body->GetPosition();
        }

        auto& st = rb->state.value;
        if (st.movePending) {
            st.movePending = false;
            if (b.type == RigidbodyType2D::Static) {
                Teleport(*rb, st.moveTarget, b.angle);
            } else {
                b.savedVelocity = body->GetLinearVelocity();
                b.restoreVelocity = true;
                body->SetLinearVelocity(b2Vec2((st.moveTarget.x - b.pos.x) / dt, (st.moveTarget.y - b.pos.y) / dt));
            }
        }
        if (st.rotatePending) {
            st.rotatePending = false;
            float target = st.rotateTarget * kDeg2Rad;
            if (b.type == RigidbodyType2D::Static) {
                Teleport(*rb, {b.pos.x, b.pos.y}, target);
            } else {
                b.savedAngular = body->GetAngularVelocity();
                b.restoreAngular = true;
                body->SetAngularVelocity((target - b.angle) / dt);
            }
        }
    }
}

bool PhysicsSystem::RefreshGeometry(ColliderSlot& s, Collider2D& c, bool step) {
    GameObject& go = c.gameObject();
    Transform& t = go.transform();
    Vec3 p = t.position();
    Vec3 sc = t.lossyScale();
    if (!Finite(p) || !Finite(sc)) {
        if (s.valid || !s.hasPrev) Log::Warning("Physics2D: collider of \"", go.name, "\" is at a non-finite pose; skipped");
        s.hasPrev = true;
        return false;
    }
    b2Vec2 scale(sc.x, sc.y);
    if (!s.shapeBuilt || scale != s.scale || c.ShapeChangedSinceBuilt()) {
        s.shape.Clear();
        c.BuildShape({sc.x, sc.y}, s.shape);
        c.MarkBuilt();
        s.scale = scale;
        s.shapeBuilt = true;
        s.fixturesDirty = true;
        s.circle = s.shape.IsSingleCircle();
        s.radius = s.circle ? s.shape.pieces[0].circle.m_radius : 0;
    }
    if (c.isTrigger != s.trigger) {
        s.trigger = c.isTrigger;
        s.fixturesDirty = true;
    }
    uint8_t layer = uint8_t(ClampLayer(go.layer));
    if (layer != s.layer) {
        s.layer = layer;
        for (b2Fixture* f : s.fixtures) f->Refilter();
    }
    b2Transform xf;
    xf.p.Set(p.x, p.y);
    xf.q = RotationOf(t.rotation());
    if (step) {
        s.prevXf = s.hasPrev ? s.xf : xf;
        s.hasPrev = true;
    }
    s.xf = xf;
    s.z = p.z;
    if (s.circle) {
        s.center = b2Mul(xf, s.shape.pieces[0].circle.m_p);
        b2Vec2 r(s.radius, s.radius);
        s.aabb.lowerBound = s.center - r;
        s.aabb.upperBound = s.center + r;
    } else {
        s.aabb = s.shape.ComputeAABB(xf);
    }
    return true;
}

void PhysicsSystem::SyncColliders() {
    for (size_t i = 0; i < slots.size(); ++i) {
        ColliderSlot& s = slots[i];
        if (!s.used) continue;
        Collider2D* c = s.ref.Get();
        s.valid = c && RefreshGeometry(s, *c, true);
        if (!s.valid) continue;
        s.sweep = s.trigger && s.body >= 0 && bodies[size_t(s.body)].bullet;
        if (s.trigger) {
            if (!s.fixtures.empty() || s.staticBody) DestroyFixtures(s);
            s.fixturesDirty = false;
            continue;
        }
        if (s.body >= 0) {
            if (s.child && !s.fixtures.empty()) {
                b2Transform rel = b2MulT(bodies[size_t(s.body)].body->GetTransform(), s.xf);
                if (Moved(rel.p.x, s.relXf.p.x) || Moved(rel.p.y, s.relXf.p.y) || RotMoved(rel.q, s.relXf.q))
                    s.fixturesDirty = true;
            }
        } else if (s.staticBody) {
            const b2Transform& cur = s.staticBody->GetTransform();
            if (cur.p != s.xf.p || cur.q.s != s.xf.q.s || cur.q.c != s.xf.q.c)
                s.staticBody->SetTransform(s.xf.p, b2Atan2(s.xf.q.s, s.xf.q.c));
        }
        if (s.fixturesDirty) RebuildFixtures(int32_t(i));
    }
    bool anyDynamicSolid = false;
    for (BodySlot& b : bodies) {
        if (!b.used) continue;
        if (b.massDirty) ApplyMass(b);
        if (b.type == RigidbodyType2D::Dynamic && b.body->GetFixtureList()) anyDynamicSolid = true;
    }
    // Box2D pairs solid fixtures only when one of their bodies is dynamic. A kinematic body with
    // nothing solid on it, or in a world without a solid dynamic body, can meet nothing there, yet
    // would cost an island and broadphase pairs each step: we move it ourselves (IntegrateOwnBodies).
    for (BodySlot& b : bodies) {
        if (!b.used) continue;
        const bool own = b.type == RigidbodyType2D::Kinematic && (!b.body->GetFixtureList() || !anyDynamicSolid);
        if (own == b.body->IsEnabled()) b.body->SetEnabled(!own);
    }
}

void PhysicsSystem::IntegrateOwnBodies(float dt) {
    for (BodySlot& b : bodies) {
        if (!b.used || b.body->IsEnabled()) continue;
        b2Vec2 v = b.body->GetLinearVelocity();
        float w = b.body->GetAngularVelocity();
        if (v.x == 0 && v.y == 0 && w == 0) continue;
        // Box2D's own integration, its per-step limits included, so both paths move alike.
        b2Vec2 translation = dt * v;
        if (b2Dot(translation, translation) > b2_maxTranslationSquared) v *= b2_maxTranslation / translation.Length();
        float rotation = dt * w;
        if (rotation * rotation > b2_maxRotationSquared) w *= b2_maxRotation / b2Abs(rotation);
        b2Vec2 p = b.body->GetPosition();
        p += dt * v;
        float angle = b.body->GetAngle() + dt * w;
        b.body->SetTransform(p, angle);
    }
}

void PhysicsSystem::RebuildFixtures(int32_t index) {
    ColliderSlot& s = slots[size_t(index)];
    for (b2Fixture* f : s.fixtures) f->GetBody()->DestroyFixture(f);
    s.fixtures.clear();
    if (s.body >= 0 && s.staticBody) {
        world->DestroyBody(s.staticBody);
        s.staticBody = nullptr;
    }
    s.fixturesDirty = false;
    if (s.trigger || s.shape.pieces.empty()) return;
    b2Body* target = nullptr;
    ColliderShape moved;
    const ColliderShape* shape = &s.shape;
    if (s.body >= 0) {
        BodySlot& b = bodies[size_t(s.body)];
        target = b.body;
        b.massDirty = true;
        if (s.child) {
            s.relXf = b2MulT(b.body->GetTransform(), s.xf);
            moved = s.shape.Transformed(s.relXf);
            shape = &moved;
        } else {
            s.relXf.SetIdentity();
        }
    } else {
        if (!s.staticBody) {
            b2BodyDef def;
            def.type = b2_staticBody;
            def.position = s.xf.p;
            def.angle = b2Atan2(s.xf.q.s, s.xf.q.c);
            s.staticBody = world->CreateBody(&def);
        }
        target = s.staticBody;
    }
    for (const ShapePiece& piece : shape->pieces) {
        b2FixtureDef fd;
        fd.shape = &piece.shape();
        fd.density = 1;
        fd.friction = kFriction;
        fd.restitution = 0;
        fd.userData.pointer = uintptr_t(index + 1);
        s.fixtures.push_back(target->CreateFixture(&fd));
    }
}

void PhysicsSystem::ApplyMass(BodySlot& b) {
    b.massDirty = false;
    if (b.type != RigidbodyType2D::Dynamic) return;
    b.body->ResetMassData();
    b2MassData md;
    b.body->GetMassData(&md);
    float m = b.mass;
    if (!(m > 0) || !Finite(m)) {
        if (Rigidbody2D* rb = b.ref.Get())
            Log::Warning("Rigidbody2D of \"", rb->gameObject().name, "\": mass ", m, " is not positive; using 1");
        m = b.mass = 1;
        if (Rigidbody2D* rb = b.ref.Get()) rb->mass = 1;
    }
    if (md.mass > 0) md.I *= m / md.mass;
    md.mass = m;
    b.body->SetMassData(&md);
}

bool PhysicsSystem::Overlaps(const ColliderSlot& a, const ColliderSlot& b) const {
    if (a.circle && b.circle && !a.sweep && !b.sweep) {
        b2Vec2 d = a.center - b.center;
        float r = a.radius + b.radius;
        return d.LengthSquared() < r * r;
    }
    for (const ShapePiece& pa : a.shape.pieces)
        for (const ShapePiece& pb : b.shape.pieces)
            if (b2TestOverlap(&pa.shape(), 0, &pb.shape(), 0, a.xf, b.xf)) return true;
    if (!a.sweep && !b.sweep) return false;
    // A bullet's trigger also meets what it passed through since the last step.
    const ColliderSlot& mover = a.sweep ? a : b;
    const ColliderSlot& other = a.sweep ? b : a;
    b2Vec2 travel = mover.xf.p - mover.prevXf.p;
    if (travel.LengthSquared() <= 0) return false;
    for (const ShapePiece& pm : mover.shape.pieces) {
        for (const ShapePiece& po : other.shape.pieces) {
            b2ShapeCastInput in;
            in.proxyA.Set(&po.shape(), 0);
            in.proxyB.Set(&pm.shape(), 0);
            in.transformA = other.xf;
            in.transformB = mover.prevXf;
            in.translationB = travel;
            b2ShapeCastOutput out;
            if (b2ShapeCast(&out, &in)) return true;
        }
    }
    return false;
}

void PhysicsSystem::FindTriggerPairs() {
    triggers.clear();
    for (auto& items : layerItems) items.clear();
    uint32_t queried = 0;
    for (size_t i = 0; i < slots.size(); ++i) {
        const ColliderSlot& s = slots[i];
        if (!s.used || !s.valid) continue;
        layerItems[s.layer].push_back({int32_t(i), s.aabb});
        if (s.trigger) {
            triggers.push_back(int32_t(i));
            queried |= Physics2D::GetLayerCollisionMask(s.layer);
        }
    }
    uint32_t built = 0;
    for (int l = 0; l < Physics2D::kLayerCount; ++l) {
        if (!((queried >> l) & 1u) || layerItems[l].empty()) continue;
        grids[l].Build(layerItems[l]);
        built |= 1u << l;
    }

    newPairs.clear();
    for (int32_t t : triggers) {
        const ColliderSlot& ts = slots[size_t(t)];
        b2AABB box = ts.aabb;
        if (ts.sweep) box.Combine(ts.shape.ComputeAABB(ts.prevXf));
        partners.clear();
        auto visit = [&](int32_t c) {
            if (c == t) return;
            const ColliderSlot& cs = slots[size_t(c)];
            if (cs.trigger && c < t) return; // the lower of two triggers reports their pair
            if (cs.object == ts.object) return;
            if (ts.body >= 0 && ts.body == cs.body) return;
            if (Overlaps(ts, cs)) partners.push_back(c);
        };
        for (uint32_t m = Physics2D::GetLayerCollisionMask(ts.layer) & built; m; m &= m - 1)
            grids[std::countr_zero(m)].Query(box, visit);
        std::sort(partners.begin(), partners.end());
        for (int32_t c : partners) newPairs.push_back({Key(t, c), ts.gen, slots[size_t(c)].gen, 0});
    }

    // Compare with the last step's pairs: both sorted by key.
    triggerEvents.clear();
    stayEvents.clear();
    auto exitOf = [&](const Pair& p) {
        if (!p.delivered) return;
        Event e{};
        e.kind = EventKind::TriggerExit;
        e.key = p.key;
        e.sides = p.delivered;
        e.a = slots[size_t(KeyA(p.key))].ref;
        e.b = slots[size_t(KeyB(p.key))].ref;
        triggerEvents.push_back(e);
    };
    auto enterOrStay = [&](const Pair& p, int32_t index, bool stay) {
        Event e{};
        e.kind = stay ? EventKind::TriggerStay : EventKind::TriggerEnter;
        e.key = p.key;
        e.genA = p.genA;
        e.genB = p.genB;
        e.pairIndex = index;
        e.a = slots[size_t(KeyA(p.key))].ref;
        e.b = slots[size_t(KeyB(p.key))].ref;
        stayEvents.push_back(e);
    };
    size_t i = 0, j = 0;
    while (i < triggerPairs.size() || j < newPairs.size()) {
        if (j == newPairs.size() || (i < triggerPairs.size() && triggerPairs[i].key < newPairs[j].key)) {
            exitOf(triggerPairs[i++]);
        } else if (i == triggerPairs.size() || newPairs[j].key < triggerPairs[i].key) {
            enterOrStay(newPairs[j], int32_t(j), false);
            ++j;
        } else {
            const Pair& o = triggerPairs[i++];
            Pair& n = newPairs[j];
            if (o.genA == n.genA && o.genB == n.genB) {
                n.delivered = o.delivered;
            } else {
                exitOf(o);
            }
            // Half delivered: one side left mid-call and is on its way out; it gets neither.
            if (n.delivered == 0 || n.delivered == 3) enterOrStay(n, int32_t(j), n.delivered == 3);
            ++j;
        }
    }
    triggerPairs.swap(newPairs);
}

void PhysicsSystem::SyncBodiesOut() {
    for (BodySlot& b : bodies) {
        if (!b.used || b.type == RigidbodyType2D::Static) continue;
        b2Body* body = b.body;
        const b2Vec2 pos = body->GetPosition();
        const float angle = body->GetAngle();
        if (b.restoreVelocity) body->SetLinearVelocity(b.savedVelocity);
        if (b.restoreAngular) body->SetAngularVelocity(b.savedAngular);
        b.restoreVelocity = b.restoreAngular = false;
        if (pos == b.pos && angle == b.angle) continue;
        Rigidbody2D* rb = b.ref.Get();
        if (!rb) continue;
        Transform& t = rb->transform();
        Vec3 cur = t.position();
        t.SetPosition({pos.x, pos.y, cur.z});
        if (angle != b.angle) {
            t.SetRotation(Quat::AxisAngle({0, 0, 1}, (angle - b.angle) * kRad2Deg) * t.rotation());
            b.rot = RotationOf(t.rotation());
        }
        b.pos = pos;
        b.angle = angle;
    }
}

Vec2 PhysicsSystem::BodyVelocity(int32_t body) const {
    if (body < 0) return {};
    b2Vec2 v = bodies[size_t(body)].body->GetLinearVelocity();
    return {v.x, v.y};
}

void PhysicsSystem::FindSolidPairs() {
    touches.clear();
    for (b2Contact* c = world->GetContactList(); c; c = c->GetNext()) {
        if (!c->IsTouching() || !c->IsEnabled()) continue;
        uintptr_t ia = c->GetFixtureA()->GetUserData().pointer, ib = c->GetFixtureB()->GetUserData().pointer;
        if (!ia || !ib || ia == ib) continue;
        int32_t a = int32_t(ia - 1), b = int32_t(ib - 1);
        bool flip = a > b;
        if (flip) std::swap(a, b);
        touches.push_back({Key(a, b), slots[size_t(a)].gen, slots[size_t(b)].gen, c, flip});
    }
    std::stable_sort(touches.begin(), touches.end(), [](const Touch& x, const Touch& y) { return x.key < y.key; });
    touches.erase(std::unique(touches.begin(), touches.end(), [](const Touch& x, const Touch& y) { return x.key == y.key; }),
                  touches.end());

    collisionEvents.clear();
    contactData.clear();
    newPairs.clear();
    auto exitOf = [&](const Pair& p) {
        if (!p.delivered) return;
        Event e{};
        e.kind = EventKind::CollisionExit;
        e.key = p.key;
        e.sides = p.delivered;
        e.a = slots[size_t(KeyA(p.key))].ref;
        e.b = slots[size_t(KeyB(p.key))].ref;
        collisionEvents.push_back(e);
    };
    auto enter = [&](const Touch& t, int32_t index) {
        Event e{};
        e.kind = EventKind::CollisionEnter;
        e.key = t.key;
        e.genA = t.genA;
        e.genB = t.genB;
        e.pairIndex = index;
        const int32_t a = KeyA(t.key), b = KeyB(t.key);
        e.a = slots[size_t(a)].ref;
        e.b = slots[size_t(b)].ref;
        ContactData d;
        b2WorldManifold wm;
        t.contact->GetWorldManifold(&wm);
        d.contactCount = std::min(t.contact->GetManifold()->pointCount, 2);
        b2Vec2 n = t.flip ? -wm.normal : wm.normal;
        for (int k = 0; k < d.contactCount; ++k)
            d.contacts[k] = {{wm.points[k].x, wm.points[k].y}, {n.x, n.y}, wm.separations[k]};
        auto rec = std::find_if(begins.begin(), begins.end(), [&](const BeginRecord& r) { return r.key == t.key; });
        d.relativeVelocity = rec != begins.end() ? rec->relativeVelocity
                                                 : BodyVelocity(slots[size_t(b)].body) - BodyVelocity(slots[size_t(a)].body);
        e.contact = int32_t(contactData.size());
        contactData.push_back(d);
        collisionEvents.push_back(e);
    };
    size_t i = 0, j = 0;
    while (i < solidPairs.size() || j < touches.size()) {
        if (j == touches.size() || (i < solidPairs.size() && solidPairs[i].key < touches[j].key)) {
            exitOf(solidPairs[i++]);
            continue;
        }
        const Touch& t = touches[j++];
        Pair n{t.key, t.genA, t.genB, 0};
        if (i < solidPairs.size() && solidPairs[i].key == t.key) {
            const Pair& o = solidPairs[i++];
            if (o.genA == n.genA && o.genB == n.genB) n.delivered = o.delivered;
            else exitOf(o);
        }
        newPairs.push_back(n);
        if (n.delivered == 0) enter(t, int32_t(newPairs.size() - 1));
    }
    solidPairs.swap(newPairs);
}

void PhysicsSystem::Find3DPairs() {
    events3D.clear();
    if (slots3D.empty() && pairs3D.empty()) return;
    struct Box {
        int32_t slot;
        Vec3 lo, hi;
        SlotId object;
    };
    std::vector<Box> boxes;
    for (size_t i = 0; i < slots3D.size(); ++i) {
        if (!slots3D[i].used) continue;
        Collider3D* c = slots3D[i].ref.Get();
        if (!c) continue;
        Bounds3D b = c->bounds();
        if (!Finite(b.center) || !Finite(b.extents)) continue;
        boxes.push_back({int32_t(i), b.min(), b.max(), c->gameObject().Id()});
    }
    newPairs.clear();
    for (size_t i = 0; i < boxes.size(); ++i) {
        for (size_t j = i + 1; j < boxes.size(); ++j) {
            const Box& a = boxes[i];
            const Box& b = boxes[j];
            if (a.object == b.object) continue;
            if (a.lo.x < b.hi.x && b.lo.x < a.hi.x && a.lo.y < b.hi.y && b.lo.y < a.hi.y && a.lo.z < b.hi.z &&
                b.lo.z < a.hi.z)
                newPairs.push_back({Key(a.slot, b.slot), slots3D[size_t(a.slot)].gen, slots3D[size_t(b.slot)].gen, 0});
        }
    }
    size_t i = 0;
    for (size_t j = 0; j < newPairs.size(); ++j) {
        Pair& n = newPairs[j];
        while (i < pairs3D.size() && pairs3D[i].key < n.key) ++i;
        if (i < pairs3D.size() && pairs3D[i].key == n.key && pairs3D[i].genA == n.genA && pairs3D[i].genB == n.genB)
            n.delivered = pairs3D[i].delivered;
        if (n.delivered) continue;
        Event e{};
        e.kind = EventKind::Enter3D;
        e.key = n.key;
        e.genA = n.genA;
        e.genB = n.genB;
        e.pairIndex = int32_t(j);
        e.a = slots3D[size_t(KeyA(n.key))].ref;
        e.b = slots3D[size_t(KeyB(n.key))].ref;
        events3D.push_back(e);
    }
    pairs3D.swap(newPairs);
}

// ---------------------------------------------------------------- calls

bool PhysicsSystem::PairLive(const std::vector<Pair>& pairs, const Event& e, int32_t& index) const {
    if (index < 0 || size_t(index) >= pairs.size() || pairs[size_t(index)].key != e.key) {
        auto it = std::lower_bound(pairs.begin(), pairs.end(), e.key, [](const Pair& p, uint64_t k) { return p.key < k; });
        if (it == pairs.end() || it->key != e.key) return false;
        index = int32_t(it - pairs.begin());
    }
    const Pair& p = pairs[size_t(index)];
    return p.genA == e.genA && p.genB == e.genB;
}

void PhysicsSystem::Dispatch() {
    for (const Event& e : collisionEvents) DispatchOne(e);
    for (const Event& e : triggerEvents) DispatchOne(e);
    for (const Event& e : stayEvents) DispatchOne(e);
    for (const Event& e : events3D) DispatchOne(e);
}

void PhysicsSystem::DispatchExits(std::vector<Event>& exits) {
    for (const Event& e : exits) DispatchOne(e);
}

void PhysicsSystem::DispatchOne(const Event& e) {
    const bool exit = e.kind == EventKind::TriggerExit || e.kind == EventKind::CollisionExit;
    std::vector<Pair>* pairs = nullptr;
    if (e.kind == EventKind::TriggerEnter || e.kind == EventKind::TriggerStay) pairs = &triggerPairs;
    else if (e.kind == EventKind::CollisionEnter) pairs = &solidPairs;
    else if (e.kind == EventKind::Enter3D) pairs = &pairs3D;
    int32_t index = e.pairIndex;
    Component* ca = nullptr;
    Component* cb = nullptr;
    if (pairs) {
        // A live pair means both colliders are still registered, so their slots point at them.
        if (!PairLive(*pairs, e, index)) return;
        if (e.kind == EventKind::Enter3D) {
            ca = slots3D[size_t(KeyA(e.key))].ptr;
            cb = slots3D[size_t(KeyB(e.key))].ptr;
        } else {
            ca = slots[size_t(KeyA(e.key))].ptr;
            cb = slots[size_t(KeyB(e.key))].ptr;
        }
    } else {
        ca = e.a.Get();
        cb = e.b.Get();
    }
    if (!ca || !cb) return;
    GameObject& oa = ca->gameObject();
    GameObject& ob = cb->gameObject();

    uint64_t seen = removals;
    // Enter and stay calls stop as soon as either side leaves or is destroyed; exits always finish.
    auto live = [&]() {
        if (!pairs) return true;
        if (oa.IsDestroyed() || ob.IsDestroyed() || ca->IsDestroyed() || cb->IsDestroyed()) return false;
        if (removals != seen) {
            if (!PairLive(*pairs, e, index)) return false;
            seen = removals;
        }
        return true;
    };
    // Marks the side about to be called, so that a later exit reaches exactly the sides that entered.
    auto mark = [&](uint8_t side) {
        if (!pairs) return (e.sides & side) != 0;
        if (!live()) return false;
        (*pairs)[size_t(index)].delivered |= side;
        return true;
    };

    switch (e.kind) {
    case EventKind::TriggerEnter:
    case EventKind::TriggerStay:
    case EventKind::TriggerExit: {
        auto& a = static_cast<Collider2D&>(*ca);
        auto& b = static_cast<Collider2D&>(*cb);
        auto call = [&](Component& c, Collider2D& other) {
            if (e.kind == EventKind::TriggerEnter) c.OnTriggerEnter2D(other);
            else if (e.kind == EventKind::TriggerStay) c.OnTriggerStay2D(other);
            else c.OnTriggerExit2D(other);
        };
        if (mark(1)) Send(oa, live, [&](Component& c) { call(c, b); });
        if (mark(2)) Send(ob, live, [&](Component& c) { call(c, a); });
        break;
    }
    case EventKind::CollisionEnter:
    case EventKind::CollisionExit: {
        auto& a = static_cast<Collider2D&>(*ca);
        auto& b = static_cast<Collider2D&>(*cb);
        Rigidbody2D* ra = AttachedBody(a);
        Rigidbody2D* rbb = AttachedBody(b);
        Collision2D toA;
        toA.collider = &b;
        toA.otherCollider = &a;
        toA.rigidbody = rbb;
        toA.otherRigidbody = ra;
        toA.gameObject = &ob;
        static const ContactData kNone;
        const ContactData& d = e.contact >= 0 ? contactData[size_t(e.contact)] : kNone;
        toA.relativeVelocity = d.relativeVelocity;
        toA.contactCount = exit ? 0 : d.contactCount;
        Collision2D toB = toA;
        toB.collider = &a;
        toB.otherCollider = &b;
        toB.rigidbody = ra;
        toB.otherRigidbody = rbb;
        toB.gameObject = &oa;
        toB.relativeVelocity = -d.relativeVelocity;
        for (int k = 0; k < toA.contactCount; ++k) {
            toA.contacts[k] = d.contacts[k];
            toB.contacts[k] = d.contacts[k];
            toB.contacts[k].normal = -d.contacts[k].normal;
        }
        if (mark(1)) Send(oa, live, [&](Component& c) {
            if (exit) c.OnCollisionExit2D(toA);
            else c.OnCollisionEnter2D(toA);
        });
        if (mark(2)) Send(ob, live, [&](Component& c) {
            if (exit) c.OnCollisionExit2D(toB);
            else c.OnCollisionEnter2D(toB);
        });
        break;
    }
    case EventKind::Enter3D: {
        auto& a = static_cast<Collider3D&>(*ca);
        auto& b = static_cast<Collider3D&>(*cb);
        const bool trigger = a.isTrigger || b.isTrigger;
        if (mark(1)) Send(oa, live, [&](Component& c) {
            if (trigger) c.OnTriggerEnter(b);
            else c.OnCollisionEnter(b);
        });
        if (mark(2)) Send(ob, live, [&](Component& c) {
            if (trigger) c.OnTriggerEnter(a);
            else c.OnCollisionEnter(a);
        });
        break;
    }
    }
}

// ---------------------------------------------------------------- queries

void PhysicsSystem::RefreshAllGeometry() {
    for (ColliderSlot& s : slots) {
        if (!s.used) continue;
        Collider2D* c = s.ref.Get();
        s.valid = c && RefreshGeometry(s, *c, false);
    }
}

void PhysicsSystem::OverlapPoint(Vec2 point, uint32_t layerMask, std::vector<Collider2D*>& out) {
    RefreshAllGeometry();
    b2Vec2 p(point.x, point.y);
    std::vector<std::pair<float, Collider2D*>> hits;
    for (const ColliderSlot& s : slots) {
        if (!s.used || !s.valid || !((layerMask >> s.layer) & 1u)) continue;
        if (p.x < s.aabb.lowerBound.x || p.x > s.aabb.upperBound.x || p.y < s.aabb.lowerBound.y ||
            p.y > s.aabb.upperBound.y)
            continue;
        if (s.shape.TestPoint(s.xf, p)) hits.push_back({s.z, s.ref.Get()});
    }
    std::stable_sort(hits.begin(), hits.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& h : hits) out.push_back(h.second);
}

void PhysicsSystem::OverlapCircle(Vec2 center, float radius, uint32_t layerMask, std::vector<Collider2D*>& out) {
    RefreshAllGeometry();
    b2CircleShape q;
    q.m_radius = std::max(0.0f, radius);
    b2Transform xf(b2Vec2(center.x, center.y), b2Rot(0));
    b2AABB box;
    q.ComputeAABB(&box, xf, 0);
    std::vector<std::pair<float, Collider2D*>> hits;
    for (const ColliderSlot& s : slots) {
        if (!s.used || !s.valid || !((layerMask >> s.layer) & 1u) || !b2TestOverlap(box, s.aabb)) continue;
        for (const ShapePiece& piece : s.shape.pieces) {
            if (b2TestOverlap(&q, 0, &piece.shape(), 0, xf, s.xf)) {
                hits.push_back({s.z, s.ref.Get()});
                break;
            }
        }
    }
    std::stable_sort(hits.begin(), hits.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& h : hits) out.push_back(h.second);
}

RaycastHit2D PhysicsSystem::Raycast(Vec2 origin, Vec2 direction, float distance, uint32_t layerMask) {
    RaycastHit2D hit;
    Vec2 dir = direction.Normalized();
    if (dir.SqrLength() == 0 || !(distance > 0) || !Finite(origin.x) || !Finite(origin.y)) return hit;
    const float length = std::min(distance, 1e6f);
    RefreshAllGeometry();
    b2RayCastInput in;
    in.p1.Set(origin.x, origin.y);
    in.p2.Set(origin.x + dir.x * length, origin.y + dir.y * length);
    in.maxFraction = 1;
    float best = 2;
    for (const ColliderSlot& s : slots) {
        if (!s.used || !s.valid || !((layerMask >> s.layer) & 1u)) continue;
        for (const ShapePiece& piece : s.shape.pieces) {
            b2RayCastOutput o;
            if (!piece.shape().RayCast(&o, in, s.xf, 0) || o.fraction >= best) continue;
            best = o.fraction;
            hit.collider = s.ref.Get();
            hit.rigidbody = s.body >= 0 ? bodies[size_t(s.body)].ref.Get() : nullptr;
            hit.fraction = o.fraction;
            hit.distance = o.fraction * length;
            hit.point = origin + dir * hit.distance;
            hit.normal = {o.normal.x, o.normal.y};
        }
    }
    if (hit.collider) hit.fraction = std::isfinite(distance) ? hit.distance / distance : 0;
    return hit;
}

RaycastHit3D PhysicsSystem::Raycast3D(const Ray& ray, float maxDistance, uint32_t layerMask) {
    RaycastHit3D hit;
    Vec3 d = ray.direction.Normalized();
    if (d.SqrLength() == 0 || !Finite(ray.origin) || !(maxDistance >= 0)) return hit;
    float best = maxDistance;
    for (const Collider3DSlot& s : slots3D) {
        if (!s.used) continue;
        Collider3D* c = s.ref.Get();
        if (!c || !((layerMask >> ClampLayer(c->gameObject().layer)) & 1u)) continue;
        Bounds3D b = c->bounds();
        Vec3 lo = b.min(), hi = b.max();
        const float o[3] = {ray.origin.x, ray.origin.y, ray.origin.z};
        const float dir[3] = {d.x, d.y, d.z};
        const float mn[3] = {lo.x, lo.y, lo.z}, mx[3] = {hi.x, hi.y, hi.z};
        float tNear = -std::numeric_limits<float>::infinity(), tFar = std::numeric_limits<float>::infinity();
        int axis = -1;
        float sign = 0;
        bool miss = false;
        for (int k = 0; k < 3 && !miss; ++k) {
            if (std::fabs(dir[k]) < 1e-12f) {
                if (o[k] < mn[k] || o[k] > mx[k]) miss = true;
                continue;
            }
            float t1 = (mn[k] - o[k]) / dir[k], t2 = (mx[k] - o[k]) / dir[k];
            float s1 = -1;
            if (t1 > t2) {
                std::swap(t1, t2);
                s1 = 1;
            }
            if (t1 > tNear) {
                tNear = t1;
                axis = k;
                sign = s1;
            }
            tFar = std::min(tFar, t2);
            if (tNear > tFar) miss = true;
        }
        // Starting inside (tNear < 0) is no hit, as with the 2D casts.
        if (miss || axis < 0 || tNear < 0 || tNear > best) continue;
        if (hit.collider && tNear == best) continue;
        best = tNear;
        hit.collider = c;
        hit.gameObject = &c->gameObject();
        hit.distance = tNear;
        hit.point = ray.origin + d * tNear;
        hit.normal = {axis == 0 ? sign : 0.0f, axis == 1 ? sign : 0.0f, axis == 2 ? sign : 0.0f};
    }
    return hit;
}

} // namespace platform
