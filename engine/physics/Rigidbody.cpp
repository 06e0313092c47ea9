/*
 * Keeps a body's settings in the component and passes each change on to the physics backend while
 * the body is in a world. OnEnable joins the world through AddBody; OnDisable and OnDestroy leave
 * it through RemoveBody. Setters store the value first and then ask Backend(), which gives null
 * while the body is out, so a setting made early stays in its field. Velocities and forces have no
 * field here: out of the world, reads give zero and writes are dropped.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Transform.h"

namespace engine {

// Copies the settings alone; body id, world slot and collider list keep their defaults, so the
// copy starts outside the world.
Rigidbody::Rigidbody(const Rigidbody& other)
    : Component(other),
      mass(other.mass),
      drag(other.drag),
      angularDrag(other.angularDrag),
      useGravity(other.useGravity),
      isKinematic(other.isKinematic),
      freezeRotation(other.freezeRotation) {}

Rigidbody::~Rigidbody() {
    // SIZE_MAX is the slot of a body that never joined; its destruction leaves the world
    // untouched.
    if (worldSlot != SIZE_MAX)
        if (PhysicsWorld* w = PhysicsWorld::Current()) w->RemoveBody(*this);
}

// A non-null result means both a nonzero body id and a current world, so callers can use body
// without further checks.
PhysicsBackend* Rigidbody::Backend() const {
    if (body == 0) return nullptr;
    PhysicsWorld* w = PhysicsWorld::Current();
    return w ? &w->GetBackend() : nullptr;
}

// --- lifecycle ---------------------------------------------------------------------------------------------

void Rigidbody::OnEnable() {
    if (PhysicsWorld* w = PhysicsWorld::Current())
        w->AddBody(*this);
    else
        Log::Format("Rigidbody on '{}' has no PhysicsWorld to join; it will not move", GetName());
}

void Rigidbody::OnDisable() {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->RemoveBody(*this);
}

void Rigidbody::OnDestroy() {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->RemoveBody(*this);
}

// --- settings ----------------------------------------------------------------------------------------------

void Rigidbody::SetMass(float kilograms) {
    // Written as a negation so that NaN, which fails every comparison, is refused along with zero
    // and negative values.
    if (!(kilograms > 0)) {
        Log::Format("Rigidbody on '{}': mass {} is not positive; keeping {}", GetName(), kilograms, mass);
        return;
    }
    mass = kilograms;
    if (PhysicsBackend* b = Backend()) b->SetMass(body, mass);
}

void Rigidbody::SetDrag(float perSecond) {
    // Negative input becomes 0, and so does NaN, because max returns its first argument when the
    // comparison fails.
    drag = std::max(0.0f, perSecond);
    if (PhysicsBackend* b = Backend()) b->SetDrag(body, drag, angularDrag);
}

void Rigidbody::SetAngularDrag(float perSecond) {
    angularDrag = std::max(0.0f, perSecond);
    if (PhysicsBackend* b = Backend()) b->SetDrag(body, drag, angularDrag);
}

void Rigidbody::SetUseGravity(bool value) {
    useGravity = value;
    if (PhysicsBackend* b = Backend()) b->SetUseGravity(body, value);
}

void Rigidbody::SetIsKinematic(bool value) {
    // Setting the same value again must change nothing: a repeated false would otherwise zero a
    // moving body's velocity.
    if (value == isKinematic) return;
    isKinematic = value;
    PhysicsBackend* b = Backend();
    if (!b) return;
    if (value) {
        // Tweens move it from now on: what rests on it must fall rather than ride along frozen.
        if (contacts == BodyContacts::All) b->WakeTouching(body);
        b->SetKinematic(body, true);
    } else {
        // The Transform was authoritative while kinematic; the body starts from there, at rest.
        Transform& t = GetTransform();
        b->SetPose(body, t.GetPosition(), t.GetRotation());
        b->SetKinematic(body, false);
        b->SetVelocity(body, Vector3::Zero());
        b->SetAngularVelocity(body, Vector3::Zero());
        b->WakeUp(body);
        // Records the version whose pose was just sent, so the Transform does not look changed
        // since.
        seenVersion = t.GetVersion();
    }
    // Comes last, once flag and backend agree. Current() cannot be null here, because Backend()
    // has just found a world.
    PhysicsWorld::Current()->RefreshContacts(*this);
}

void Rigidbody::SetFreezeRotation(bool value) {
    freezeRotation = value;
    if (PhysicsBackend* b = Backend()) b->SetFreezeRotation(body, value);
}

// --- motion ------------------------------------------------------------------------------------------------

Vector3 Rigidbody::GetVelocity() const {
    PhysicsBackend* b = Backend();
    return b ? b->GetVelocity(body) : Vector3::Zero();
}

void Rigidbody::SetVelocity(const Vector3& value) {
    if (PhysicsBackend* b = Backend()) b->SetVelocity(body, value);
}

Vector3 Rigidbody::GetAngularVelocity() const {
    PhysicsBackend* b = Backend();
    return b ? b->GetAngularVelocity(body) : Vector3::Zero();
}

void Rigidbody::SetAngularVelocity(const Vector3& value) {
    if (PhysicsBackend* b = Backend()) b->SetAngularVelocity(body, value);
}

void Rigidbody::AddForce(const Vector3& impulse, ForceMode) {
    if (isKinematic) return;
    if (PhysicsBackend* b = Backend()) b->ApplyImpulse(body, impulse);
}

void Rigidbody::AddTorque(const Vector3& impulse, ForceMode) {
    if (isKinematic) return;
    if (PhysicsBackend* b = Backend()) b->ApplyTorqueImpulse(body, impulse);
}

void Rigidbody::MovePosition(const Vector3& position) {
    PhysicsBackend* b = Backend();
    // Must come before the pose changes, while the backend still has the body where its neighbours
    // touch it.
    if (b && contacts == BodyContacts::All) b->WakeTouching(body);
    Transform& t = GetTransform();
    t.SetPosition(position);
    if (!b) return;
    b->SetPose(body, t.GetPosition(), t.GetRotation());
    seenVersion = t.GetVersion();
}

void Rigidbody::MoveRotation(const Quaternion& rotation) {
    PhysicsBackend* b = Backend();
    if (b && contacts == BodyContacts::All) b->WakeTouching(body);
    Transform& t = GetTransform();
    t.SetRotation(rotation);
    if (!b) return;
    b->SetPose(body, t.GetPosition(), t.GetRotation());
    seenVersion = t.GetVersion();
}

void Rigidbody::WakeUp() {
    if (PhysicsBackend* b = Backend()) b->WakeUp(body);
}

bool Rigidbody::IsSleeping() const {
    PhysicsBackend* b = Backend();
    return b && b->IsSleeping(body);
}

}  // namespace engine
