#pragma once
// Base of the collider components. A collider belongs to the nearest Rigidbody on its object or above it;
// with none, it is part of the static board. "On" means enabled on an active object: only then does it take
// part in contacts and picks. Owned by its GameObject; registered with the PhysicsWorld from Awake to
// OnDestroy.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/physics/ColliderShape.h"
#include "engine/physics/PhysicsBackend.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {

class Rigidbody;
class PhysicsWorld;

class Collider : public Component {
  public:
    Collider() = default;
    Collider(const Collider& other);
    ~Collider() override;

    // The body this collider is part of; null for a static collider or before the world has seen it.
    Rigidbody* GetAttachedRigidbody() const;
    // Enabled on an active object.
    bool IsOn() const { return IsActiveAndEnabled(); }

    // Appends this collider's pieces in its own object's frame (unscaled).
    virtual void AppendShapes(std::vector<ColliderShape>& out) const = 0;

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    // Subclasses call this when a size or offset changes after Awake.
    void MarkShapeChanged();

  private:
    friend class PhysicsWorld;
    Ref<Rigidbody> attached;
    BodyId staticBody = 0;             // when part of the board
    std::size_t worldSlot = SIZE_MAX;  // index in the world's collider list
    bool queued = false;               // in the world's dirty list
    std::uint64_t seenVersion = 0;     // transform version the world last read
    Vector3 seenPosition;              // pose relative to its body when the body's shape was built
    Quaternion seenRotation;
    Vector3 seenScale{1, 1, 1};
};

}  // namespace engine
