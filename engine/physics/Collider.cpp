/*
 * Reports a collider's lifecycle and shape changes to the current PhysicsWorld, and does nothing
 * when there is none. A worldSlot other than SIZE_MAX means registered, and change notices are
 * dropped until then.
 */
#include "engine/physics/Collider.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

// Copies only the Component part, so the copy starts with no slot, body or queued flag and
// registers through its own Awake.
Collider::Collider(const Collider& other) : Component(other) {}

Rigidbody* Collider::GetAttachedRigidbody() const {
    return attached.Get();
}

Collider::~Collider() {
    // Covers a collider destroyed while still registered, whose entry would otherwise dangle in
    // the world's list.
    if (worldSlot != SIZE_MAX)
        if (PhysicsWorld* w = PhysicsWorld::Current()) w->RemoveCollider(*this);
}

void Collider::Awake() {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->AddCollider(*this);
}

void Collider::OnEnable() {
    if (worldSlot == SIZE_MAX) return;
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->ColliderChanged(*this);
}

void Collider::OnDisable() {
    if (worldSlot == SIZE_MAX) return;
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->ColliderChanged(*this);
}

void Collider::OnDestroy() {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->RemoveCollider(*this);
}

void Collider::MarkShapeChanged() {
    if (worldSlot == SIZE_MAX) return;
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->ColliderChanged(*this);
}

}  // namespace engine
