#pragma once
// A simulated body on a GameObject: the colliders on its object and on children without a Rigidbody of their
// own make up its shape. Settings may be given before the body enters the world and are kept while it is out.
// Owned by its GameObject; in the PhysicsWorld from OnEnable to OnDisable (a re-enabled body starts at rest).
//
// Hand-over rules the pile relies on:
//   kinematic with every collider off: no contacts, no picks; the Transform is authoritative
//   dynamic with every collider off: still integrated (gravity, drag, impulses), touching only the static
//   board kinematic -> dynamic: takes its pose from the Transform and starts at rest an impulse wakes the
//   body leaving the pile (collider off, deactivated, made kinematic) wakes what may rest on it
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/PhysicsBackend.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {

class Collider;
class PhysicsWorld;

enum class ForceMode {
    Impulse,  // a change of momentum (newton seconds), applied at once
};

class Rigidbody final : public Component {
  public:
    Rigidbody() = default;
    Rigidbody(const Rigidbody& other);
    ~Rigidbody() override;

    // --- settings
    float GetMass() const { return mass; }
    void SetMass(float kilograms);
    float GetDrag() const { return drag; }
    void SetDrag(float perSecond);  // linear: speed falls by 1 / (1 + drag * dt) per step
    float GetAngularDrag() const { return angularDrag; }
    void SetAngularDrag(float perSecond);
    bool UsesGravity() const { return useGravity; }
    void SetUseGravity(bool value);
    bool IsKinematic() const { return isKinematic; }
    void SetIsKinematic(bool value);
    bool IsRotationFrozen() const { return freezeRotation; }
    void SetFreezeRotation(bool value);

    // --- motion (zero while out of the world)
    Vector3 GetVelocity() const;  // metres per second
    void SetVelocity(const Vector3& value);
    Vector3 GetAngularVelocity() const;  // radians per second
    void SetAngularVelocity(const Vector3& value);
    // Central impulse; ignored on a kinematic body. Wakes the body.
    void AddForce(const Vector3& impulse, ForceMode mode = ForceMode::Impulse);
    // Angular impulse about the world axes; ignored on a kinematic body. Wakes the body.
    void AddTorque(const Vector3& impulse, ForceMode mode = ForceMode::Impulse);
    // Teleports body and Transform at once, keeping velocities; what rested on the body is woken.
    void MovePosition(const Vector3& position);
    void MoveRotation(const Quaternion& rotation);
    void WakeUp();
    bool IsSleeping() const;

    // The backend body, 0 while out of the world; for fakes and diagnostics.
    BodyId GetBodyId() const { return body; }

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    friend class PhysicsWorld;
    PhysicsBackend* Backend() const;

    float mass = 1.0f;
    float drag = 0.0f;
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    bool freezeRotation = false;

    // --- world bookkeeping
    BodyId body = 0;
    std::size_t worldSlot = SIZE_MAX;
    bool queued = false;  // in the world's dirty list
    BodyContacts contacts = BodyContacts::None;
    bool anyColliderOn = false;
    std::uint64_t seenVersion = 0;         // Transform version last read or written by the world
    Vector3 seenScale{1, 1, 1};            // lossy scale the shape was built at
    std::vector<Ref<Collider>> colliders;  // attached, in attach order
    std::vector<int> pieceOwner;           // collider index for each piece given to the backend
    float outsideSeconds = 0;              // how long the body has been outside the board's walls
};

}  // namespace engine
