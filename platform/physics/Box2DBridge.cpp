/*
 * Keeps a Box2D world matched to the body and collider slots and turns its contacts into enter and
 * exit events. Component fields and transforms go in first, then fixtures and masses, then the
 * world steps, poses come back out and the touching pairs are compared with the previous ones. The
 * slots cache the last values exchanged, which is how each pass tells a change by game code from
 * one of its own. Box2D user data holds a slot index plus one, so zero means no slot.
 */
#include "platform/physics/Box2DBridge.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsSettings.h"
#include "platform/physics/Rigidbody2D.h"

namespace platform {

namespace {

constexpr float kFriction = 0.4f; // the usual engines' default material; no bounce
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;

bool Finite(float v) { return std::isfinite(v); }
bool Finite(Vec3 v) { return Finite(v.x) && Finite(v.y) && Finite(v.z); }

// Tolerates the rounding of a transform written through a parent.
bool Moved(float a, float b) { return std::fabs(a - b) > 1e-5f * (1.0f + std::fabs(b)); }
// Compares sine and cosine, not angles, so 180 and -180 degrees count as the same rotation.
bool RotMoved(const b2Rot& a, const b2Rot& b) { return std::fabs(a.s - b.s) > 1e-5f || std::fabs(a.c - b.c) > 1e-5f; }

b2BodyType ToB2(RigidbodyType2D t) {
    switch (t) {
    case RigidbodyType2D::Kinematic: return b2_kinematicBody;
    case RigidbodyType2D::Static: return b2_staticBody;
    default: return b2_dynamicBody;
    }
}

} // namespace

// Box2D asks this before it pairs two solid fixtures: the layer matrix decides.
class Box2DBridge::Filter : public b2ContactFilter {
public:
    explicit Filter(Box2DBridge& b) : bridge(b) {}
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        uintptr_t ia = a->GetUserData().pointer, ib = b->GetUserData().pointer;
        if (!ia || !ib) return true;
        const ColliderSlot& sa = bridge.slots.colliders[ia - 1];
        const ColliderSlot& sb = bridge.slots.colliders[ib - 1];
        // Bit test: with a mask of binary 101, layers 0 and 2 collide and layer 1 does not. Only
        // the first collider's mask is read, so the answer relies on the matrix being symmetric.
        return (bridge.settings.LayerCollisionMask(sa.layer) >> sb.layer) & 1u;
    }

private:
    Box2DBridge& bridge;
};

// Records the velocities at the moment two solid colliders begin touching; nothing else happens
// inside the step (the world is locked there).
class Box2DBridge::Listener : public b2ContactListener {
public:
    explicit Listener(Box2DBridge& b) : bridge(b) {}
    void BeginContact(b2Contact* c) override {
        if (!bridge.inStep) return;
        uintptr_t ia = c->GetFixtureA()->GetUserData().pointer, ib = c->GetFixtureB()->GetUserData().pointer;
        // Equal indices are two pieces of one collider, which make no pair.
        if (!ia || !ib || ia == ib) return;
        int32_t a = int32_t(ia - 1), b = int32_t(ib - 1);
        // Taken here because the solver has not yet answered this contact; after the step the
        // approach speed would be gone. The swap below negates it, so it reads as the higher
        // slot's velocity minus the lower's, whichever fixture Box2D put first.
        b2Vec2 rv = c->GetFixtureB()->GetBody()->GetLinearVelocity() - c->GetFixtureA()->GetBody()->GetLinearVelocity();
        if (a > b) {
            std::swap(a, b);
            rv = -rv;
        }
        bridge.begins.push_back({PairKey(a, b), {rv.x, rv.y}});
    }

private:
    Box2DBridge& bridge;
};

Box2DBridge::Box2DBridge(PhysicsSlots& s, const PhysicsSettings& st)
    : slots(s), settings(st), world(std::make_unique<b2World>(b2Vec2(st.gravity.x, st.gravity.y))),
      filter(std::make_unique<Filter>(*this)), listener(std::make_unique<Listener>(*this)) {
    world->SetContactFilter(filter.get());
    world->SetContactListener(listener.get());
    // Recording what the world was built with keeps the first SyncSettings from applying it again.
    appliedGravity = st.gravity;
    settingsVersion = st.Version();
}

// The world holds plain pointers to the filter and listener. Members die in reverse order of
// declaration, which would end those two first, so the world goes explicitly before them.
Box2DBridge::~Box2DBridge() { world.reset(); }

int Box2DBridge::FixtureCount() const {
    int n = 0;
    for (const b2Body* b = world->GetBodyList(); b; b = b->GetNext())
        for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) ++n;
    return n;
}


// Fills the slot's cached copies together with the Box2D definition, so the next SyncBodiesIn
// finds no difference in the fields. The velocities come from the component, where SaveVelocity
// may have left them, in degrees a second for the spin.
void Box2DBridge::CreateBody(int32_t i, Rigidbody2D& rb) {
    auto& st = rb.state.value;
    BodySlot& b = slots.bodies[size_t(i)];
    Transform& t = rb.transform();
    Vec3 p = t.position();
    // Box2D asserts on a position that is not finite, so such a body starts at the origin.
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
    bodiesChanged = true;
    b.rot = b.body->GetTransform().q;
    st.body = b.body;
}

// Reads the live Box2D body, so it has to run before DestroyBody.
void Box2DBridge::SaveVelocity(int32_t i, Rigidbody2D& rb) {
    auto& st = rb.state.value;
    const b2Body* body = slots.bodies[size_t(i)].body;
    b2Vec2 v = body->GetLinearVelocity();
    st.velocity = {v.x, v.y};
    st.angularVelocity = body->GetAngularVelocity() * kRad2Deg;
}

// Box2D frees the fixtures still on a body along with it, so colliders attached here must have
// given theirs up through DestroyFixtures first, or their lists would hold dead pointers.
void Box2DBridge::DestroyBody(int32_t i) {
    world->DestroyBody(slots.bodies[size_t(i)].body);
    bodiesChanged = true;
}

void Box2DBridge::Teleport(Rigidbody2D& rb, Vec2 p, float angle) {
    auto& st = rb.state.value;
    Transform& t = rb.transform();
    Vec3 cur = t.position();
    t.SetPosition({p.x, p.y, cur.z});
    // Without a slot there is no Box2D body: the position has been written and the angle is
    // ignored.
    if (!st.slot) return;
    BodySlot& b = slots.bodies[size_t(st.slot - 1)];
    // Turns by the difference about world z instead of setting an absolute rotation, so a tilt
    // about x or y survives.
    if (angle != b.angle) t.SetRotation(Quat::AxisAngle({0, 0, 1}, (angle - b.angle) * kRad2Deg) * t.rotation());
    b.body->SetTransform(b2Vec2(p.x, p.y), angle);
    b.pos = b.body->GetPosition();
    b.angle = angle;
    b.rot = RotationOf(t.rotation());
}

void Box2DBridge::DestroyFixtures(ColliderSlot& s) {
    assert(!world->IsLocked() && "colliders change outside the Box2D step only");
    bodiesChanged = true; // the collider leaves or moves to another body: a mass is out of date
    // Fixtures go before the static body, since destroying that body would free them and leave
    // these pointers dangling.
    for (b2Fixture* f : s.fixtures) f->GetBody()->DestroyFixture(f);
    s.fixtures.clear();
    if (s.staticBody) world->DestroyBody(s.staticBody);
    s.staticBody = nullptr;
    s.fixturesDirty = true;
}


void Box2DBridge::SyncSettings() {
    if (settings.gravity != appliedGravity) {
        appliedGravity = settings.gravity;
        world->SetGravity(b2Vec2(appliedGravity.x, appliedGravity.y));
    }
    if (settings.Version() != settingsVersion) {
        settingsVersion = settings.Version();
        // The matrix also decides which kinematic bodies can meet a dynamic one, so SyncFixtures
        // must settle that again.
        bodiesChanged = true;
        // Existing contacts keep their old filter decision until their fixtures are refiltered.
        for (ColliderSlot& s : slots.colliders)
            for (b2Fixture* f : s.fixtures) f->Refilter();
    }
}

// Pushes changed component fields, then a moved transform, then pending moves into each body. The
// order matters: a pending move is measured from b.pos, which the transform check may just have
// updated. dt must not be zero, as the moves divide by it.
void Box2DBridge::SyncBodiesIn(float dt) {
    for (BodySlot& b : slots.bodies) {
        if (!b.used) continue;
        Rigidbody2D* rb = b.ref.Get();
        if (!rb) continue;
        b2Body* body = b.body;
        if (rb->bodyType != b.type) {
            b.type = rb->bodyType;
            body->SetType(ToB2(b.type));
            // SetType makes Box2D recompute the mass from the fixtures, which loses the
            // component's mass until ApplyMass runs.
            b.massDirty = true;
            bodiesChanged = true;
        }
        if (rb->gravityScale != b.gravityScale) body->SetGravityScale(b.gravityScale = rb->gravityScale);
        // Clamped before comparing, so a drag of -1 matches the cached 0 and is not applied again
        // each step.
        if (std::max(0.0f, rb->drag) != b.drag) body->SetLinearDamping(b.drag = std::max(0.0f, rb->drag));
        if (std::max(0.0f, rb->angularDrag) != b.angularDrag)
            body->SetAngularDamping(b.angularDrag = std::max(0.0f, rb->angularDrag));
        if (rb->fixedRotation != b.fixedRotation) body->SetFixedRotation(b.fixedRotation = rb->fixedRotation);
        if (rb->isBullet != b.bullet) body->SetBullet(b.bullet = rb->isBullet);
        if (rb->mass != b.mass) {
            b.mass = rb->mass;
            b.massDirty = true;
            bodiesChanged = true;
        }

        // Game code moved the transform since the last step: the body jumps there. A transform
        // untouched since we last wrote or read it is where the body is.
        Transform& t = rb->transform();
        if (t.Version() != b.tfVersion) {
            Vec3 p = t.position();
            // The version is left unrecorded, so the transform is checked again next step; a
            // pending move waits as well.
            if (!Finite(p)) continue;
            b2Rot r = RotationOf(t.rotation());
            bool turned = RotMoved(r, b.rot);
            if (Moved(p.x, b.pos.x) || Moved(p.y, b.pos.y) || turned) {
                // Box2D angles run on past a full turn while atan2 folds into -180 to 180 degrees.
                // Replacing the angle only on a real turn lets a body at 370 degrees keep that
                // value when it is merely moved.
                if (turned) {
                    b.angle = b2Atan2(r.s, r.c);
                    b.rot = r;
                }
                body->SetTransform(b2Vec2(p.x, p.y), b.angle);
                b.pos = body->GetPosition();
            }
            b.tfVersion = t.Version();
        }

        auto& st = rb->state.value;
        if (st.movePending) {
            st.movePending = false;
            if (b.type == RigidbodyType2D::Static) {
                Teleport(*rb, st.moveTarget, b.angle);
            } else {
                // The body is driven to the target by velocity, so it can push things on the way:
                // from x = 2 to x = 3 with dt 0.02 takes 50 units a second. The real velocity is
                // put aside and SyncBodiesOut restores it after the step.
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
                // In radians a second: 9 degrees in a step of 0.02 is about 7.85.
                body->SetAngularVelocity((target - b.angle) / dt);
            }
        }
    }
}

// First brings each collider's fixtures up to date, then, if anything relevant changed, settles
// masses and who moves each body. The second part reads the fixture lists, so it must follow the
// first.
void Box2DBridge::SyncFixtures() {
    for (size_t i = 0; i < slots.colliders.size(); ++i) {
        ColliderSlot& s = slots.colliders[i];
        if (!s.used) continue;
        if (s.refilter) {
            s.refilter = false;
            bodiesChanged = true; // its layer counts in who moves which body
            for (b2Fixture* f : s.fixtures) f->Refilter();
        }
        if (!s.valid) continue;
        if (s.trigger) {
            if (!s.fixtures.empty() || s.staticBody) DestroyFixtures(s);
            // Must follow DestroyFixtures, which sets the flag; a trigger has nothing to rebuild.
            s.fixturesDirty = false;
            continue;
        }
        if (s.body >= 0) {
            if (s.child && !s.fixtures.empty()) {
                // A child's fixtures are baked in the body's space, so only its pose relative to
                // the body counts. Body at x = 5 and collider at x = 6 give 1; if both move by 3
                // it is still 1 and nothing is rebuilt.
                b2Transform rel = b2MulT(slots.bodies[size_t(s.body)].body->GetTransform(), s.xf);
                if (Moved(rel.p.x, s.relXf.p.x) || Moved(rel.p.y, s.relXf.p.y) || RotMoved(rel.q, s.relXf.q))
                    s.fixturesDirty = true;
            }
        } else if (s.staticBody) {
            // The fixtures are in the static body's own space, so moving the body carries them
            // along without a rebuild.
            const b2Transform& cur = s.staticBody->GetTransform();
            if (cur.p != s.xf.p || cur.q.s != s.xf.q.s || cur.q.c != s.xf.q.c)
                s.staticBody->SetTransform(s.xf.p, b2Atan2(s.xf.q.s, s.xf.q.c));
        }
        // Comes after the pose checks, so a child found displaced above is rebuilt in this same
        // step.
        if (s.fixturesDirty) RebuildFixtures(int32_t(i));
    }
    // Box2D pairs solid fixtures only when one of their bodies is dynamic. A kinematic body none of
    // whose solid colliders' layers meets a layer with a solid collider on a dynamic body can meet
    // nothing there, yet would cost an island and broadphase pairs each step: we move it ourselves
    // (IntegrateOwnBody).
    if (!bodiesChanged) return;
    bodiesChanged = false;
    uint32_t dynamicLayers = 0;
    for (BodySlot& b : slots.bodies) {
        if (!b.used) continue;
        if (b.massDirty) ApplyMass(b);
        if (b.type != RigidbodyType2D::Dynamic) continue;
        for (int32_t ci : b.colliders) {
            const ColliderSlot& s = slots.colliders[size_t(ci)];
            // One bit a layer: solid colliders on layers 0 and 3 of dynamic bodies give binary
            // 1001.
            if (!s.fixtures.empty()) dynamicLayers |= 1u << s.layer;
        }
    }
    for (BodySlot& b : slots.bodies) {
        if (!b.used) continue;
        bool own = false;
        if (b.type == RigidbodyType2D::Kinematic) {
            own = true;
            for (int32_t ci : b.colliders) {
                const ColliderSlot& s = slots.colliders[size_t(ci)];
                // One collider that can meet a dynamic layer is enough to leave the whole body to
                // Box2D.
                if (!s.fixtures.empty() && (settings.LayerCollisionMask(s.layer) & dynamicLayers)) own = false;
            }
        }
        // A body we move must be disabled in Box2D, so equal values mean the state is wrong.
        // Switching destroys or creates broadphase proxies, hence the call on a mismatch only.
        if (own == b.body->IsEnabled()) b.body->SetEnabled(!own);
    }
}

void Box2DBridge::RebuildFixtures(int32_t index) {
    ColliderSlot& s = slots.colliders[size_t(index)];
    for (b2Fixture* f : s.fixtures) f->GetBody()->DestroyFixture(f);
    s.fixtures.clear();
    // The collider has gained a rigidbody, so the static body that carried it until now is
    // dropped.
    if (s.body >= 0 && s.staticBody) {
        world->DestroyBody(s.staticBody);
        s.staticBody = nullptr;
    }
    // Cleared before the early return, so a collider with an empty shape is not tried again every
    // step.
    s.fixturesDirty = false;
    if (s.trigger || s.shape.pieces.empty()) return;
    b2Body* target = nullptr;
    ColliderShape moved;
    const ColliderShape* shape = &s.shape;
    if (s.body >= 0) {
        BodySlot& b = slots.bodies[size_t(s.body)];
        target = b.body;
        // Adding a fixture with density makes Box2D recompute the body's mass, so the component's
        // mass has to be put back by ApplyMass.
        b.massDirty = true;
        bodiesChanged = true;
        if (s.child) {
            // A Box2D fixture has no pose of its own, so the child's shape is moved into body
            // space first. The pose used is kept for the drift check in SyncFixtures.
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
        // Equal density makes each piece weigh by its area; ApplyMass then scales the total to the
        // component's mass.
        fd.density = 1;
        fd.friction = kFriction;
        fd.restitution = 0;
        fd.userData.pointer = uintptr_t(index + 1);
        // CreateFixture clones the shape, so the local transformed copy may go when this returns.
        s.fixtures.push_back(target->CreateFixture(&fd));
    }
}

void Box2DBridge::ApplyMass(BodySlot& b) {
    b.massDirty = false;
    if (b.type != RigidbodyType2D::Dynamic) return;
    // Recomputes centre and inertia from the fixtures, so it has to run after they are rebuilt.
    b.body->ResetMassData();
    b2MassData md;
    b.body->GetMassData(&md);
    float m = b.mass;
    // Written as a negated comparison so that NaN is caught along with zero and negative values.
    if (!(m > 0) || !Finite(m)) {
        if (Rigidbody2D* rb = b.ref.Get())
            Log::Warning("Rigidbody2D of \"", rb->gameObject().name, "\": mass ", m, " is not positive; using 1");
        m = b.mass = 1;
        // Writing 1 back keeps component and cache equal, so the warning does not return each
        // step.
        if (Rigidbody2D* rb = b.ref.Get()) rb->mass = 1;
    }
    // Inertia grows in proportion to mass: fixtures weighing 4 with inertia 2, set to mass 2, get
    // inertia 1. The centre of mass stays where the fixtures put it.
    if (md.mass > 0) md.I *= m / md.mass;
    md.mass = m;
    b.body->SetMassData(&md);
}

void Box2DBridge::Step(float dt) {
    inStep = true;
    // Cleared at the start, not the end, because FindContacts reads the records after the step.
    begins.clear();
    world->Step(dt, kVelocityIterations, kPositionIterations);
    inStep = false;
    stepDt = dt;
}

void Box2DBridge::IntegrateOwnBody(b2Body& body, float dt) {
    b2Vec2 v = body.GetLinearVelocity();
    float w = body.GetAngularVelocity();
    if (v.x == 0 && v.y == 0 && w == 0) return;
    // Box2D's own integration, its per-step limits included, so both paths move alike.
    b2Vec2 translation = dt * v;
    // Shortens the move to the limit and keeps its direction: a move four times too long has its
    // velocity quartered. v and w are copies, so the body's stored velocities are unchanged.
    if (b2Dot(translation, translation) > b2_maxTranslationSquared) v *= b2_maxTranslation / translation.Length();
    float rotation = dt * w;
    if (rotation * rotation > b2_maxRotationSquared) w *= b2_maxRotation / b2Abs(rotation);
    b2Vec2 p = body.GetPosition();
    p += dt * v;
    float angle = body.GetAngle() + dt * w;
    // Turning about the position is right here, as a kinematic body has its centre of mass at its
    // origin.
    body.SetTransform(p, angle);
}

void Box2DBridge::SyncBodiesOut() {
    for (BodySlot& b : slots.bodies) {
        if (!b.used || b.type == RigidbodyType2D::Static) continue;
        b2Body* body = b.body;
        // A body we move ourselves takes its step here, in the same pass that writes it back.
        if (!body->IsEnabled()) IntegrateOwnBody(*body, stepDt);
        const b2Vec2 pos = body->GetPosition();
        const float angle = body->GetAngle();
        // Comes after IntegrateOwnBody, which needs the temporary velocity, and before the early
        // continue, so a body that did not move gets its own velocity back too.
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
            // Read back from the transform, so the next comparison is against what the transform
            // itself yields.
            b.rot = RotationOf(t.rotation());
        }
        b.pos = pos;
        b.angle = angle;
        // Recorded after the writes, so they are not taken for a move by game code in the next
        // SyncBodiesIn.
        b.tfVersion = t.Version();
    }
}


Vec2 Box2DBridge::BodyVelocity(int32_t body) const {
    // A negative index is a collider without a rigidbody, which stands still.
    if (body < 0) return {};
    b2Vec2 v = slots.bodies[size_t(body)].body->GetLinearVelocity();
    return {v.x, v.y};
}

// The touching contacts between our colliders, one a pair, sorted by key.
void Box2DBridge::FindTouches() {
    touches.clear();
    for (b2Contact* c = world->GetContactList(); c; c = c->GetNext()) {
        // Box2D also lists pairs whose boxes merely overlap, so touching has to be checked.
        if (!c->IsTouching() || !c->IsEnabled()) continue;
        uintptr_t ia = c->GetFixtureA()->GetUserData().pointer, ib = c->GetFixtureB()->GetUserData().pointer;
        if (!ia || !ib || ia == ib) continue;
        int32_t a = int32_t(ia - 1), b = int32_t(ib - 1);
        bool flip = a > b;
        if (flip) std::swap(a, b);
        touches.push_back({PairKey(a, b), slots.colliders[size_t(a)].gen, slots.colliders[size_t(b)].gen, c, flip});
    }
    // Colliders of several pieces can touch through several contacts. The stable sort keeps their
    // list order and unique keeps the first, which then speaks for the pair.
    std::stable_sort(touches.begin(), touches.end(), [](const Touch& x, const Touch& y) { return x.key < y.key; });
    touches.erase(std::unique(touches.begin(), touches.end(), [](const Touch& x, const Touch& y) { return x.key == y.key; }),
                  touches.end());
}

// Merges the previous pairs with the current touches to find what ended, went on or began. Event
// order follows the keys, so it does not depend on Box2D's contact list.
void Box2DBridge::FindContacts() {
    FindTouches();
    events.clear();
    contactData.clear();
    newPairs.clear();
    std::vector<ContactPair>& old = solidPairs.pairs;
    auto exitOf = [&](const ContactPair& p) {
        // A pair whose enter reached neither side gets no exit either.
        if (!p.delivered) return;
        ContactEvent e{};
        e.kind = ContactKind::CollisionExit;
        e.key = p.key;
        e.sides = p.delivered;
        e.a = slots.colliders[size_t(PairKeyA(p.key))].ref;
        e.b = slots.colliders[size_t(PairKeyB(p.key))].ref;
        events.push_back(e);
    };
    auto enter = [&](const Touch& t, int32_t index) {
        ContactEvent e{};
        e.kind = ContactKind::CollisionEnter;
        e.key = t.key;
        e.genA = t.genA;
        e.genB = t.genB;
        e.pairIndex = index;
        const int32_t a = PairKeyA(t.key), b = PairKeyB(t.key);
        e.a = slots.colliders[size_t(a)].ref;
        e.b = slots.colliders[size_t(b)].ref;
        ContactData d;
        b2WorldManifold wm;
        t.contact->GetWorldManifold(&wm);
        d.contactCount = std::min(t.contact->GetManifold()->pointCount, 2);
        // Box2D's normal points from fixture A to fixture B; the flip makes it point from slot a
        // to slot b.
        b2Vec2 n = t.flip ? -wm.normal : wm.normal;
        for (int k = 0; k < d.contactCount; ++k)
            d.contacts[k] = {{wm.points[k].x, wm.points[k].y}, {n.x, n.y}, wm.separations[k]};
        // A pair that was already touching has no record from this step, so the bodies' velocities
        // after the step serve instead.
        auto rec = std::find_if(begins.begin(), begins.end(), [&](const BeginRecord& r) { return r.key == t.key; });
        d.relativeVelocity = rec != begins.end()
                                 ? rec->relativeVelocity
                                 : BodyVelocity(slots.colliders[size_t(b)].body) - BodyVelocity(slots.colliders[size_t(a)].body);
        e.contact = int32_t(contactData.size());
        contactData.push_back(d);
        events.push_back(e);
    };
    // Compare with the last step's pairs: both sorted by key.
    size_t i = 0, j = 0;
    // With old keys 3 and 7 and touches 7 and 9, this exits 3, carries 7 over and enters 9.
    while (i < old.size() || j < touches.size()) {
        if (j == touches.size() || (i < old.size() && old[i].key < touches[j].key)) {
            exitOf(old[i++]);
            continue;
        }
        const Touch& t = touches[j++];
        ContactPair n{t.key, t.genA, t.genB, 0};
        if (i < old.size() && old[i].key == t.key) {
            const ContactPair& o = old[i++];
            // The same key with another generation means a slot now holds a different collider:
            // the old pair exits and the new one enters.
            if (o.genA == n.genA && o.genB == n.genB) n.delivered = o.delivered;
            else exitOf(o);
        }
        newPairs.push_back(n);
        // Tests delivery, not newness, so a pair still undelivered gets its enter again on the
        // next step. The index stays valid after the swap below, when this list becomes the
        // current pairs.
        if (n.delivered == 0) enter(t, int32_t(newPairs.size() - 1));
    }
    old.swap(newPairs);
}

} // namespace platform
