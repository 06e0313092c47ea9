#pragma once
// The physics backend on Bullet: one discrete dynamics world with split-impulse contacts. Bullet stays behind
// this file's pimpl so no game or engine header sees it. Owned by a PhysicsWorld.
#include <memory>

#include "engine/physics/PhysicsBackend.h"
#include "engine/physics/PhysicsSettings.h"

namespace engine {

class BulletBackend final : public PhysicsBackend {
  public:
    explicit BulletBackend(const PhysicsSettings& settings);
    ~BulletBackend() override;

    BodyId CreateBody(const BodyDef& def) override;
    void DestroyBody(BodyId id) override;
    void SetShape(BodyId id, std::span<const ColliderShape> pieces) override;
    void SetContacts(BodyId id, BodyContacts contacts) override;

    void SetKinematic(BodyId id, bool kinematic) override;
    void SetMass(BodyId id, float mass) override;
    void SetDrag(BodyId id, float drag, float angularDrag) override;
    void SetUseGravity(BodyId id, bool useGravity) override;
    void SetFreezeRotation(BodyId id, bool freeze) override;

    void SetPose(BodyId id, const Vector3& position, const Quaternion& rotation) override;
    Vector3 GetPosition(BodyId id) const override;
    Quaternion GetRotation(BodyId id) const override;
    void SetVelocity(BodyId id, const Vector3& velocity) override;
    Vector3 GetVelocity(BodyId id) const override;
    void SetAngularVelocity(BodyId id, const Vector3& radiansPerSecond) override;
    Vector3 GetAngularVelocity(BodyId id) const override;
    void ApplyImpulse(BodyId id, const Vector3& impulse) override;
    void ApplyTorqueImpulse(BodyId id, const Vector3& impulse) override;
    void WakeUp(BodyId id) override;
    bool IsSleeping(BodyId id) const override;
    void WakeTouching(BodyId id) override;

    void Step(float seconds) override;
    std::span<const BodyId> MovedBodies() const override;
    void ClearMoved() override;
    std::optional<BackendHit> Raycast(const Ray& ray, float maxDistance) const override;

    // Hull shapes built so far: bodies given the same hull points share one.
    int HullShapesBuilt() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

}  // namespace engine
