#pragma once
// A physics backend for rule tests: no Bullet and no contacts. Bodies carry their flags, impulses are
// recorded in order, dynamic bodies fall under gravity and drag, and rays hit each piece's bounding sphere.
// Owned by a PhysicsWorld; tests read it through FakeBackend::Of(world).
#include <vector>

#include "engine/physics/PhysicsBackend.h"
#include "engine/physics/PhysicsSettings.h"

namespace engine {

class PhysicsWorld;
class Rigidbody;

class FakeBackend final : public PhysicsBackend {
  public:
    struct Body {
        BodyDef def;  // flags as last set
        bool alive = false;
        BodyContacts contacts = BodyContacts::None;
        std::vector<ColliderShape> pieces;
        Vector3 velocity;
        Vector3 angularVelocity;
        bool sleeping = false;
        int wakeTouchingCalls = 0;
        std::vector<Vector3> impulses;        // every ApplyImpulse, in order
        std::vector<Vector3> torqueImpulses;  // every ApplyTorqueImpulse, in order
    };

    explicit FakeBackend(const PhysicsSettings& settings = {}) : settings(settings) {}

    // The fake behind a world built on one; null for any other backend.
    static FakeBackend* Of(PhysicsWorld& world);
    // The body of a Rigidbody in the world, null while it is out.
    const Body* Find(const Rigidbody& rigidbody) const;
    const Body* Find(BodyId id) const {
        return id && id <= bodies.size() && bodies[id - 1].alive ? &bodies[id - 1] : nullptr;
    }
    // Lets a test put a body to sleep; the fake never sleeps bodies by itself.
    void SetSleeping(BodyId id, bool value) { bodies[id - 1].sleeping = value; }

    BodyId CreateBody(const BodyDef& def) override;
    void DestroyBody(BodyId id) override { bodies[id - 1].alive = false; }
    void SetShape(BodyId id, std::span<const ColliderShape> pieces) override;
    void SetContacts(BodyId id, BodyContacts contacts) override { At(id).contacts = contacts; }

    void SetKinematic(BodyId id, bool kinematic) override;
    void SetMass(BodyId id, float mass) override { At(id).def.mass = mass; }
    void SetDrag(BodyId id, float drag, float angularDrag) override;
    void SetUseGravity(BodyId id, bool useGravity) override { At(id).def.useGravity = useGravity; }
    void SetFreezeRotation(BodyId id, bool freeze) override { At(id).def.freezeRotation = freeze; }

    void SetPose(BodyId id, const Vector3& position, const Quaternion& rotation) override;
    Vector3 GetPosition(BodyId id) const override { return bodies[id - 1].def.position; }
    Quaternion GetRotation(BodyId id) const override { return bodies[id - 1].def.rotation; }
    void SetVelocity(BodyId id, const Vector3& v) override;
    Vector3 GetVelocity(BodyId id) const override { return bodies[id - 1].velocity; }
    void SetAngularVelocity(BodyId id, const Vector3& w) override;
    Vector3 GetAngularVelocity(BodyId id) const override { return bodies[id - 1].angularVelocity; }
    void ApplyImpulse(BodyId id, const Vector3& impulse) override;
    void ApplyTorqueImpulse(BodyId id, const Vector3& impulse) override;
    void WakeUp(BodyId id) override { At(id).sleeping = false; }
    bool IsSleeping(BodyId id) const override { return bodies[id - 1].sleeping; }
    void WakeTouching(BodyId id) override;

    void Step(float seconds) override;
    std::span<const BodyId> MovedBodies() const override { return moved; }
    void ClearMoved() override { moved.clear(); }
    std::optional<BackendHit> Raycast(const Ray& ray, float maxDistance) const override;

  private:
    Body& At(BodyId id) { return bodies[id - 1]; }
    bool IsDynamic(const Body& b) const { return b.alive && !b.def.isStatic && !b.def.isKinematic; }

    PhysicsSettings settings;
    std::vector<Body> bodies;  // id - 1; ids are never reused
    std::vector<BodyId> moved;
};

}  // namespace engine
