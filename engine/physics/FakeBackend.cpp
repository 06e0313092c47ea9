/*
 * An in-memory physics backend that integrates motion with simple arithmetic and keeps a record of
 * impulses and wake calls. Bodies live in one list, and the setters, Step and Raycast all work on
 * that shared state. Step resolves no contacts, so bodies pass through one another, and picks and
 * touch tests treat each piece as a sphere. Step adds the bodies it moves to a list of ids.
 */
#include "engine/physics/FakeBackend.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {

// A sphere around a piece, in the body's frame: good enough for picks in rule tests.
float BoundingRadius(const ColliderShape& p) {
    switch (p.kind) {
        case ColliderShape::Kind::Box:
            // Half the box's diagonal, so the sphere reaches the corners: a unit cube gives about
            // 0.87.
            return 0.5f * p.size.Magnitude();
        case ColliderShape::Kind::Sphere:
            return p.radius;
        case ColliderShape::Kind::Capsule:
            // Height includes the caps, so half of it reaches the tip; a capsule shorter than its
            // diameter counts as a sphere of its radius.
            return std::max(p.radius, 0.5f * p.height);
        case ColliderShape::Kind::ConvexHull: {
            float r = 0;
            for (const Vector3& v : p.points) r = std::max(r, (v - p.center).Magnitude());
            return r;
        }
    }
    return 0;
}

}  // namespace

// Null when the world runs on a different backend.
FakeBackend* FakeBackend::Of(PhysicsWorld& world) {
    return dynamic_cast<FakeBackend*>(&world.GetBackend());
}

const FakeBackend::Body* FakeBackend::Find(const Rigidbody& rigidbody) const {
    return Find(rigidbody.GetBodyId());
}

BodyId FakeBackend::CreateBody(const BodyDef& def) {
    Body b;
    b.def = def;
    b.alive = true;
    bodies.push_back(std::move(b));
    // The id is the index plus one, so the first body gets 1 and 0 never names a body; Step and
    // Raycast build ids the same way.
    return static_cast<BodyId>(bodies.size());
}

void FakeBackend::SetShape(BodyId id, std::span<const ColliderShape> pieces) {
    At(id).pieces.assign(pieces.begin(), pieces.end());
}

void FakeBackend::SetKinematic(BodyId id, bool kinematic) {
    Body& b = At(id);
    b.def.isKinematic = kinematic;
    // Without this, the old motion would stay stored and could resume once the body is dynamic
    // again.
    if (kinematic) b.velocity = b.angularVelocity = Vector3::Zero();
}

void FakeBackend::SetDrag(BodyId id, float drag, float angularDrag) {
    At(id).def.drag = drag;
    At(id).def.angularDrag = angularDrag;
}

void FakeBackend::SetPose(BodyId id, const Vector3& position, const Quaternion& rotation) {
    At(id).def.position = position;
    At(id).def.rotation = rotation;
}

void FakeBackend::SetVelocity(BodyId id, const Vector3& v) {
    if (IsDynamic(At(id))) At(id).velocity = v;
}

void FakeBackend::SetAngularVelocity(BodyId id, const Vector3& w) {
    if (IsDynamic(At(id))) At(id).angularVelocity = At(id).def.freezeRotation ? Vector3::Zero() : w;
}

void FakeBackend::ApplyImpulse(BodyId id, const Vector3& impulse) {
    Body& b = At(id);
    if (!IsDynamic(b)) return;
    b.impulses.push_back(impulse);
    // The impulse changes velocity at once, not at the next Step: an impulse of 6 on a mass of 2
    // adds 3.
    b.velocity += impulse / b.def.mass;
    b.sleeping = false;
}

void FakeBackend::ApplyTorqueImpulse(BodyId id, const Vector3& impulse) {
    Body& b = At(id);
    if (!IsDynamic(b)) return;
    b.torqueImpulses.push_back(impulse);
    // Mass stands in for the inertia tensor, so shape has no effect on spin. With rotation frozen
    // the impulse is still recorded and still wakes the body.
    if (!b.def.freezeRotation) b.angularVelocity += impulse / b.def.mass;
    b.sleeping = false;
}

void FakeBackend::WakeTouching(BodyId id) {
    Body& self = At(id);
    ++self.wakeTouchingCalls;
    float reach = 0;
    // Reach is measured from the body's position and ignores direction, so it holds for any
    // rotation. Two bodies with centred spheres of radius 0.5 count as touching up to a distance
    // of 1, inclusive.
    for (const ColliderShape& p : self.pieces)
        reach = std::max(reach, p.center.Magnitude() + BoundingRadius(p));
    for (Body& other : bodies) {
        if (&other == &self || !IsDynamic(other)) continue;
        float otherReach = 0;
        for (const ColliderShape& p : other.pieces)
            otherReach = std::max(otherReach, p.center.Magnitude() + BoundingRadius(p));
        if ((other.def.position - self.def.position).Magnitude() <= reach + otherReach)
            other.sleeping = false;
    }
}

void FakeBackend::Step(float dt) {
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        Body& b = bodies[i];
        if (!IsDynamic(b) || b.sleeping) continue;
        // Velocity is updated before position, so gravity moves a body in its very first step:
        // from rest, -10 over 0.1 s gives -1, then a move of -0.1 when drag is 0.
        if (b.def.useGravity) b.velocity += settings.gravity * dt;
        // Dividing by 1 + drag * dt slows the body without reversing it, however large a
        // non-negative drag or step is: drag 1 over 0.5 s keeps two thirds.
        b.velocity *= 1.0f / (1.0f + b.def.drag * dt);
        b.angularVelocity *= 1.0f / (1.0f + b.def.angularDrag * dt);
        b.def.position += b.velocity * dt;
        const float angle = b.angularVelocity.Magnitude() * dt;
        // A body without spin has no axis to normalize. The angle is converted from radians to
        // degrees, and multiplying on the left turns the body about world axes.
        if (angle > 0)
            b.def.rotation =
                (Quaternion::AngleAxis(angle * 57.29578f, b.angularVelocity.Normalized()) * b.def.rotation)
                    .Normalized();
        const BodyId id = static_cast<BodyId>(i + 1);
        // Several steps may run before the list is cleared, so an id already in it is not added
        // again.
        if (std::find(moved.begin(), moved.end(), id) == moved.end()) moved.push_back(id);
    }
}

std::optional<BackendHit> FakeBackend::Raycast(const Ray& ray, float maxDistance) const {
    std::optional<BackendHit> best;
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        const Body& b = bodies[i];
        if (!b.alive || b.contacts != BodyContacts::All) continue;
        for (std::size_t k = 0; k < b.pieces.size(); ++k) {
            const ColliderShape& p = b.pieces[k];
            const Vector3 centre = b.def.position + b.def.rotation * p.center;
            const float r = BoundingRadius(p);
            // Nearest crossing of the ray with the sphere (origin inside: the far one).
            const Vector3 m = ray.origin - centre;
            // This quadratic has no leading coefficient, so it needs a unit ray direction. With a
            // sphere of radius 1 centred 5 ahead, bq is -5, c is 24, disc is 1 and t is 4.
            const float bq = Vector3::Dot(m, ray.direction);
            const float c = m.SqrMagnitude() - r * r;
            const float disc = bq * bq - c;
            if (disc < 0) continue;
            float t = -bq - std::sqrt(disc);
            if (t < 0) t = -bq + std::sqrt(disc);
            // On equal distances the earlier body or piece keeps the hit.
            if (t < 0 || t > maxDistance || (best && t >= best->distance)) continue;
            const Vector3 point = ray.GetPoint(t);
            best = BackendHit{.body = static_cast<BodyId>(i + 1),
                              .part = static_cast<int>(k),
                              .point = point,
                              .normal = (point - centre).Normalized(),
                              .distance = t};
        }
    }
    return best;
}

}  // namespace engine
