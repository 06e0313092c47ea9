#pragma once
// The simulation behind a PhysicsWorld, addressed by body id: Bullet in play, a recording fake in rule tests.
// Owned by its PhysicsWorld; only the world calls it, on the main thread.
#include <cstdint>
#include <optional>
#include <span>

#include "engine/math/Quaternion.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"
#include "engine/physics/ColliderShape.h"

namespace engine {

using BodyId = std::uint32_t;  // 0 is no body

// What a body touches. The hand-over rules of the pile map onto these.
enum class BodyContacts {
    None,       // nothing, and rays pass through
    BoardOnly,  // the static board only, and rays pass through (a tossed object whose collider is off)
    All,        // everything, and rays hit it
};

struct BodyDef {
    bool isStatic = false;  // part of the board: never moves, touched by every other body
    bool isKinematic = false;
    Vector3 position;
    Quaternion rotation;
    float mass = 1.0f;          // kilograms
    float drag = 0.0f;          // linear, per second
    float angularDrag = 0.05f;  // per second
    bool useGravity = true;
    bool freezeRotation = false;
};

struct BackendHit {
    BodyId body = 0;
    int part = 0;  // index into the pieces given to SetShape
    Vector3 point;
    Vector3 normal;
    float distance = 0;
};

class PhysicsBackend {
  public:
    virtual ~PhysicsBackend() = default;

    // --- bodies
    virtual BodyId CreateBody(const BodyDef& def) = 0;
    virtual void DestroyBody(BodyId id) = 0;
    // Pieces in the body's frame; an empty span leaves the body without a shape.
    virtual void SetShape(BodyId id, std::span<const ColliderShape> pieces) = 0;
    virtual void SetContacts(BodyId id, BodyContacts contacts) = 0;

    // --- flags and material
    virtual void SetKinematic(BodyId id, bool kinematic) = 0;
    virtual void SetMass(BodyId id, float mass) = 0;
    virtual void SetDrag(BodyId id, float drag, float angularDrag) = 0;
    virtual void SetUseGravity(BodyId id, bool useGravity) = 0;
    virtual void SetFreezeRotation(BodyId id, bool freeze) = 0;

    // --- state
    // Teleports a body; for a kinematic body this is where the next step moves it to.
    virtual void SetPose(BodyId id, const Vector3& position, const Quaternion& rotation) = 0;
    virtual Vector3 GetPosition(BodyId id) const = 0;
    virtual Quaternion GetRotation(BodyId id) const = 0;
    virtual void SetVelocity(BodyId id, const Vector3& velocity) = 0;
    virtual Vector3 GetVelocity(BodyId id) const = 0;
    virtual void SetAngularVelocity(BodyId id, const Vector3& radiansPerSecond) = 0;
    virtual Vector3 GetAngularVelocity(BodyId id) const = 0;
    // Both wake the body; ignored on kinematic and static bodies.
    virtual void ApplyImpulse(BodyId id, const Vector3& impulse) = 0;
    virtual void ApplyTorqueImpulse(BodyId id, const Vector3& impulse) = 0;
    virtual void WakeUp(BodyId id) = 0;
    virtual bool IsSleeping(BodyId id) const = 0;
    // Wakes every dynamic body whose bounds touch this body's: they may rest on it.
    virtual void WakeTouching(BodyId id) = 0;

    // --- simulation
    virtual void Step(float seconds) = 0;
    // Dynamic bodies that moved in the steps since the last ClearMoved.
    virtual std::span<const BodyId> MovedBodies() const = 0;
    virtual void ClearMoved() = 0;
    // The closest piece of a body with BodyContacts::All along the ray, within maxDistance.
    virtual std::optional<BackendHit> Raycast(const Ray& ray, float maxDistance) const = 0;
};

}  // namespace engine
