#pragma once
// A 2D body: moves its object (and the colliders on it and its children) by velocity, forces and
// Box2D contacts. Dynamic bodies write their pose to the transform after each physics step; a
// transform moved by game code between steps teleports the body. Angles are degrees, angular
// velocity degrees per second. Values set while the component is disabled apply when it is enabled.
#include <cstdint>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/physics/NotCopied.h"

class b2Body;

namespace platform {

class PhysicsSystem;

enum class RigidbodyType2D { Dynamic = 0, Kinematic = 1, Static = 2 };
enum class ForceMode2D { Force = 0, Impulse = 1 };

class Rigidbody2D : public Component {
    NR_COMPONENT(Rigidbody2D, Component)
public:
    RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;
    float gravityScale = 1;  // times Physics2D::gravity() (which is zero in this game)
    float drag = 0;          // linear damping, 1/s
    float angularDrag = 0.05f;
    float mass = 1;          // kg; dynamic bodies only
    bool fixedRotation = false;
    bool isBullet = false;   // continuous collision against other moving bodies; swept trigger tests

    Vec2 velocity() const;
    void SetVelocity(Vec2 v);
    float angularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);
    // Force: applied over the next physics step. Impulse: changes the velocity now. Dynamic bodies only.
    void AddForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
    void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);

    Vec2 position() const;
    float rotation() const;
    // Teleports the body and its transform now.
    void SetPosition(Vec2 p);
    void SetRotation(float degrees);
    // Moves a kinematic or dynamic body to p during the next physics step (contacts on the way).
    void MovePosition(Vec2 p);
    void MoveRotation(float degrees);
    bool IsAwake() const;

    void OnEnable() override;
    void OnDisable() override;
    ~Rigidbody2D() override;

private:
    friend class PhysicsSystem;
    friend class Box2DBridge;
    struct State {
        b2Body* body = nullptr; // owned by the physics system's world while enabled
        int32_t slot = 0;       // 1 + index in the physics system, else 0
        Vec2 velocity;
        float angularVelocity = 0;
        bool movePending = false, rotatePending = false;
        Vec2 moveTarget;
        float rotateTarget = 0;
    };
    NotCopied<State> state;
};

} // namespace platform
