/*
 * Keeps a physics backend in step with the scene by comparing recorded Transform versions and by
 * queueing changed components instead of rebuilding at once. Adding or changing a collider only
 * puts it on a dirty list; Flush then settles which body owns each queued collider before it
 * rebuilds the queued bodies. Simulate pulls outside moves in, flushes, steps, writes moved poses
 * back and last rescues strays. Raycast does the same pull and flush first, so it answers for the
 * scene as it stands. Each write of a pose in either direction records the Transform's version,
 * which keeps the next pull from taking it for an outside move.
 */
#include "engine/physics/PhysicsWorld.h"

#include <cassert>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/BulletBackend.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {

struct RelativePose {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale{1, 1, 1};
};

// A collider's pose in its body's unscaled frame, from local values only: no world matrix is built, so this
// stays cheap enough to run for every moving body each frame.
RelativePose Relative(const Transform& collider, const Transform& body, const Vector3& bodyScale) {
    // A collider on the body's own object has no offset, but its pieces still need the body's
    // scale: backend bodies carry only a position and a rotation.
    if (&collider == &body) return {Vector3::Zero(), Quaternion::Identity(), bodyScale};
    Vector3 p = collider.GetLocalPosition();
    Quaternion q = collider.GetLocalRotation();
    Vector3 s = collider.GetLocalScale();
    // Climbs from the collider's parent up to, but not including, the body; each ancestor scales
    // the point, rotates it, then adds its own offset. Example without rotation: local (1, 0, 0)
    // under a parent at (0, 2, 0) with scale 3 gives (3, 2, 0), and a body scale of 2 makes that
    // (6, 4, 0) with piece scale 6.
    for (const Transform* t = collider.GetParent(); t && t != &body; t = t->GetParent()) {
        p = t->GetLocalPosition() + t->GetLocalRotation() * Vector3::Scale(t->GetLocalScale(), p);
        q = t->GetLocalRotation() * q;
        s = Vector3::Scale(t->GetLocalScale(), s);
    }
    return {Vector3::Scale(bodyScale, p), q, Vector3::Scale(bodyScale, s)};
}

// Compares the squared distance, so the tolerance is 1e-5 units. It also serves for scales.
bool Near(const Vector3& a, const Vector3& b) {
    return (a - b).SqrMagnitude() < 1e-10f;
}
// q and -q are the same rotation, hence the absolute value. Expects unit quaternions.
bool Near(const Quaternion& a, const Quaternion& b) {
    return std::fabs(Quaternion::Dot(a, b)) > 1.0f - 1e-7f;
}

}  // namespace

PhysicsWorld::PhysicsWorld(FrameLoop& loop, const PhysicsSettings& settings)
    : PhysicsWorld(loop, std::make_unique<BulletBackend>(settings), settings) {}

PhysicsWorld::PhysicsWorld(FrameLoop& loop, std::unique_ptr<PhysicsBackend> backendIn,
                           const PhysicsSettings& s)
    : loop(loop), settings(s), backend(std::move(backendIn)) {
    if (current)
        Log::Write("PhysicsWorld: a second world replaces the current one; bodies stay in the first");
    current = this;
    // The callback captures this, so the hook must be gone before the world is; the destructor
    // removes it first.
    hook = loop.AddHook(FramePhase::Physics, "physics", [this] { Simulate(Time::DeltaTime()); });
    // A level holds up to a few hundred bodies; size for that so the first level allocates nothing per frame.
    bodies.reserve(512);
    colliders.reserve(1024);
    owners.reserve(1024);
    dirtyColliders.reserve(1024);
    dirtyBodies.reserve(512);
    pieces.reserve(64);
    ownPieces.reserve(64);
}

PhysicsWorld::~PhysicsWorld() {
    loop.RemoveHook(hook);
    // Components may outlive the world (a test tearing down in any order): leave them unregistered.
    for (Rigidbody* rb : bodies) {
        // A slot of SIZE_MAX marks a component as out of the world, so a later RemoveBody or
        // RemoveCollider returns at once instead of indexing a list that no longer exists.
        rb->body = 0;
        rb->worldSlot = SIZE_MAX;
        rb->colliders.clear();
        rb->pieceOwner.clear();
    }
    for (Collider* c : colliders) {
        c->worldSlot = SIZE_MAX;
        c->staticBody = 0;
        c->attached.Reset();
    }
    // Queued components may already have left the two lists above, so the dirty lists need their
    // own pass. A flag left set would make QueueBody or QueueCollider ignore the component in a
    // later world.
    for (auto& ref : dirtyBodies)
        if (Rigidbody* rb = ref.Get()) rb->queued = false;
    for (auto& ref : dirtyColliders)
        if (Collider* c = ref.Get()) c->queued = false;
    if (current == this) current = nullptr;
}

// --- registration ------------------------------------------------------------------------------------------

PhysicsWorld::Owner& PhysicsWorld::OwnerOf(BodyId id) {
    // Grows the table to make id a valid index: id 5 needs 6 entries. Growth can move the entries,
    // so don't hold the returned reference across another call.
    if (owners.size() <= id) owners.resize(id + 1);
    return owners[id];
}

// Neighbours must be woken while the body still exists, since its bounds decide who touches it.
// Clearing the owner entry leaves nothing for a late lookup of this id to find.
void PhysicsWorld::ReleaseBody(BodyId id) {
    backend->WakeTouching(id);
    backend->DestroyBody(id);
    OwnerOf(id) = {};
}

// The new body starts with no shape and no contacts; the queued rebuild supplies both at the next
// Flush. Adding a body twice does nothing.
void PhysicsWorld::AddBody(Rigidbody& rb) {
    if (rb.worldSlot != SIZE_MAX) return;
    Transform& t = rb.GetTransform();
    rb.body = backend->CreateBody({.isKinematic = rb.isKinematic,
                                   .position = t.GetPosition(),
                                   .rotation = t.GetRotation(),
                                   .mass = rb.mass,
                                   .drag = rb.drag,
                                   .angularDrag = rb.angularDrag,
                                   .useGravity = rb.useGravity,
                                   .freezeRotation = rb.freezeRotation});
    rb.seenVersion = t.GetVersion();
    rb.seenScale = t.GetLossyScale();
    rb.contacts = BodyContacts::None;
    rb.outsideSeconds = 0;
    rb.worldSlot = bodies.size();
    bodies.push_back(&rb);
    OwnerOf(rb.body) = {.body = &rb};
    // Colliders already awake below it belonged to the board or to nothing; they are its now.
    for (Collider* c : rb.GetGameObject().GetComponentsInChildren<Collider>(true))
        if (c->worldSlot != SIZE_MAX) QueueCollider(*c);
    QueueBody(rb);
}

void PhysicsWorld::RemoveBody(Rigidbody& rb) {
    if (rb.worldSlot == SIZE_MAX) return;
    ReleaseBody(rb.body);
    rb.body = 0;
    rb.contacts = BodyContacts::None;
    // Moves the last body into the freed slot: removing slot 0 of three puts slot 2 there. The
    // removed body's own slot must be reset after this, because it may itself be the last one.
    Rigidbody* last = bodies.back();
    bodies[rb.worldSlot] = last;
    last->worldSlot = rb.worldSlot;
    bodies.pop_back();
    rb.worldSlot = SIZE_MAX;
    for (auto& ref : rb.colliders)
        if (Collider* c = ref.Get()) {
            // Detached now, resolved at the next Flush: with this Rigidbody still above but out of
            // the world, the collider gets no body at all, not a static one.
            c->attached.Reset();
            QueueCollider(*c);
        }
    rb.colliders.clear();
    rb.pieceOwner.clear();
}

void PhysicsWorld::AddCollider(Collider& c) {
    if (c.worldSlot != SIZE_MAX) return;
    c.worldSlot = colliders.size();
    colliders.push_back(&c);
    QueueCollider(c);
}

void PhysicsWorld::RemoveCollider(Collider& c) {
    if (c.worldSlot == SIZE_MAX) return;
    if (Rigidbody* rb = c.attached.Get()) {
        // Erasing shifts the later colliders, so the indices in pieceOwner are stale until the
        // body is rebuilt. Queueing the body ensures that happens before the next ray is resolved.
        std::erase_if(rb->colliders, [&](const Ref<Collider>& r) { return r.Get() == &c; });
        QueueBody(*rb);
    }
    c.attached.Reset();
    // Released here because Flush skips colliders that are out of the world.
    if (c.staticBody) {
        ReleaseBody(c.staticBody);
        c.staticBody = 0;
    }
    Collider* last = colliders.back();
    colliders[c.worldSlot] = last;
    last->worldSlot = c.worldSlot;
    colliders.pop_back();
    c.worldSlot = SIZE_MAX;
}

void PhysicsWorld::QueueCollider(Collider& c) {
    // One entry per component at most, however often it changes between flushes.
    if (c.queued) return;
    c.queued = true;
    dirtyColliders.emplace_back(&c);
}

void PhysicsWorld::QueueBody(Rigidbody& rb) {
    if (rb.queued) return;
    rb.queued = true;
    dirtyBodies.emplace_back(&rb);
}

// --- bringing the backend up to date -----------------------------------------------------------------------

void PhysicsWorld::PullTransforms() {
    for (Rigidbody* rb : bodies) {
        Transform& t = rb->GetTransform();
        if (t.GetVersion() == rb->seenVersion) continue;
        // Someone else moved it (spawn placement, a tween on a kinematic body): the Transform wins.
        backend->SetPose(rb->body, t.GetPosition(), t.GetRotation());
        rb->seenVersion = t.GetVersion();
        // Scale is baked into the pieces, so a new scale needs a rebuild, while a plain move only
        // needs the new pose.
        if (!Near(t.GetLossyScale(), rb->seenScale)) QueueBody(*rb);
    }
    for (Collider* c : colliders) {
        Transform& t = c->GetTransform();
        if (t.GetVersion() == c->seenVersion) continue;
        c->seenVersion = t.GetVersion();
        // A static collider's body follows its Transform directly, so any change of version
        // requeues it for a new pose and new shapes.
        if (c->staticBody) {
            QueueCollider(*c);
            continue;
        }
        Rigidbody* rb = c->attached.Get();
        // On the body's own object the relative pose is fixed, and a change of scale was caught in
        // the loop above.
        if (!rb || &rb->GetTransform() == &t) continue;
        // A child collider's version also moves when its body does; only a change of its own pose matters.
        RelativePose rel = Relative(t, rb->GetTransform(), rb->seenScale);
        // The relative pose was taken with the body's recorded scale, so a difference here comes
        // from the collider or an ancestor below the body.
        if (!Near(rel.position, c->seenPosition) || !Near(rel.rotation, c->seenRotation) ||
            !Near(rel.scale, c->seenScale))
            QueueBody(*rb);
    }
}

void PhysicsWorld::Flush() {
    if (dirtyColliders.empty() && dirtyBodies.empty()) return;
    // Resolving colliders queues bodies, never colliders, so one pass over each list suffices.
    for (auto& ref : dirtyColliders) {
        Collider* c = ref.Get();
        if (!c) continue;
        // Cleared even for a collider that has since been removed, or it could not be queued
        // again.
        c->queued = false;
        if (c->worldSlot != SIZE_MAX) ResolveCollider(*c);
    }
    dirtyColliders.clear();
    for (auto& ref : dirtyBodies) {
        Rigidbody* rb = ref.Get();
        if (!rb) continue;
        rb->queued = false;
        // RebuildBody must not queue bodies: growing dirtyBodies would invalidate this loop.
        if (rb->worldSlot != SIZE_MAX) RebuildBody(*rb);
    }
    dirtyBodies.clear();
}

void PhysicsWorld::ResolveCollider(Collider& c) {
    // The nearest Rigidbody above owns the collider even while that body is out of the world; only a collider
    // with no Rigidbody above at all is part of the static board.
    Rigidbody* owner = c.GetComponentInParent<Rigidbody>();
    Rigidbody* target = owner && owner->worldSlot != SIZE_MAX ? owner : nullptr;
    Rigidbody* old = c.attached.Get();
    if (old != target) {
        if (old) {
            std::erase_if(old->colliders, [&](const Ref<Collider>& r) { return r.Get() == &c; });
            QueueBody(*old);
        }
        c.attached = target;
        if (target) target->colliders.emplace_back(&c);
    }
    // Queued even when the owner is unchanged, since a changed shape or a collider switched on or
    // off also arrives here.
    if (target) QueueBody(*target);
    // A collider that has gained a Rigidbody above it gives up its static body here.
    UpdateStatic(c, owner == nullptr && c.IsOn());
}

// Can be called repeatedly: it creates the body on first use, moves it afterwards, and releases it
// when the collider goes off or gains an owner.
void PhysicsWorld::UpdateStatic(Collider& c, bool on) {
    if (!on) {
        if (c.staticBody) {
            ReleaseBody(c.staticBody);
            c.staticBody = 0;
        }
        return;
    }
    Transform& t = c.GetTransform();
    if (!c.staticBody) {
        c.staticBody =
            backend->CreateBody({.isStatic = true, .position = t.GetPosition(), .rotation = t.GetRotation()});
        OwnerOf(c.staticBody) = {.staticCollider = &c};
    } else {
        backend->SetPose(c.staticBody, t.GetPosition(), t.GetRotation());
    }
    const Vector3 scale = t.GetLossyScale();
    ownPieces.clear();
    c.AppendShapes(ownPieces);
    pieces.clear();
    for (const ColliderShape& piece : ownPieces)
        pieces.push_back(piece.Transformed(Vector3::Zero(), Quaternion::Identity(), scale));
    backend->SetShape(c.staticBody, pieces);
    backend->SetContacts(c.staticBody, BodyContacts::All);
    c.seenVersion = t.GetVersion();
}

void PhysicsWorld::RebuildBody(Rigidbody& rb) {
    Transform& bodyTransform = rb.GetTransform();
    const Vector3 scale = bodyTransform.GetLossyScale();
    rb.seenScale = scale;
    bool anyOn = false;
    for (auto& ref : rb.colliders)
        if (Collider* c = ref.Get(); c && c->IsOn()) anyOn = true;
    // With every collider off the body keeps the shapes of those on active objects, for the board alone.
    pieces.clear();
    rb.pieceOwner.clear();
    for (std::size_t i = 0; i < rb.colliders.size(); ++i) {
        Collider* c = rb.colliders[i].Get();
        if (!c) continue;
        if (anyOn ? !c->IsOn() : !c->GetGameObject().IsActiveInHierarchy()) continue;
        Transform& t = c->GetTransform();
        RelativePose rel = Relative(t, bodyTransform, scale);
        c->seenVersion = t.GetVersion();
        c->seenPosition = rel.position;
        c->seenRotation = rel.rotation;
        c->seenScale = rel.scale;
        ownPieces.clear();
        c->AppendShapes(ownPieces);
        for (const ColliderShape& piece : ownPieces) {
            pieces.push_back(piece.Transformed(rel.position, rel.rotation, rel.scale));
            // Runs parallel to pieces and holds indices into rb.colliders. If the first collider
            // yields two pieces and the second one, it is {0, 0, 1}, so a ray hit on part 2
            // belongs to the second collider.
            rb.pieceOwner.push_back(static_cast<int>(i));
        }
    }
    const BodyContacts next =
        pieces.empty()
            ? BodyContacts::None
            : (anyOn ? BodyContacts::All : (rb.isKinematic ? BodyContacts::None : BodyContacts::BoardOnly));
    // Leaving the pile: what rested on it must not hang in the air.
    if (rb.contacts == BodyContacts::All && next != BodyContacts::All) backend->WakeTouching(rb.body);
    // Must follow the wake above, which relies on the bounds of the shape being replaced.
    backend->SetShape(rb.body, pieces);
    backend->SetContacts(rb.body, next);
    rb.contacts = next;
    rb.anyColliderOn = anyOn;
}

void PhysicsWorld::RefreshContacts(Rigidbody& rb) {
    // The kinematic flag only matters while every collider is off and the body still has pieces;
    // in the other cases the contacts stay as they are.
    if (rb.worldSlot == SIZE_MAX || rb.contacts == BodyContacts::All) return;
    if (rb.pieceOwner.empty() || rb.anyColliderOn) return;
    const BodyContacts next = rb.isKinematic ? BodyContacts::None : BodyContacts::BoardOnly;
    if (next == rb.contacts) return;
    backend->SetContacts(rb.body, next);
    rb.contacts = next;
}

// --- stepping ----------------------------------------------------------------------------------------------

void PhysicsWorld::Simulate(float seconds) {
    // With a step of 0.02 s and a cap of 4, a leftover of 0.015 plus a frame of 0.03 runs two
    // steps and keeps 0.005. A frame of 0.1 would need five, so it runs four and keeps nothing.
    const double step = settings.fixedTimeStep;
    accumulator += seconds > 0 ? seconds : 0;
    // The small slack keeps a frame of exactly one step from losing it to rounding.
    int steps = static_cast<int>(std::floor((accumulator + 1e-7) / step));
    if (steps > settings.maxSubSteps) {
        steps = settings.maxSubSteps;
        accumulator = 0;  // a stall is not made up: the pile would lurch forward
    } else {
        // The slack can grant a step slightly before its time is fully there; the clamp stops the
        // remainder from going negative.
        accumulator = std::max(0.0, accumulator - steps * step);
    }
    lastStepCount = steps;
    // Bring the backend up to date even on a frame without a step, so what it holds matches the scene.
    PullTransforms();
    Flush();
    if (steps == 0) return;
    for (int i = 0; i < steps; ++i) backend->Step(static_cast<float>(step));
    PushTransforms();
    // Counts stepped time, not frame time, and runs after the push so that the rescue pose is the
    // one that stays.
    RescueEscaped(static_cast<float>(steps * step));
}

void PhysicsWorld::PushTransforms() {
    for (BodyId id : backend->MovedBodies()) {
        // An id whose body was released, or that belongs to a static collider, has no Rigidbody
        // here and is skipped.
        Rigidbody* rb = id < owners.size() ? owners[id].body : nullptr;
        if (!rb) continue;
        Transform& t = rb->GetTransform();
        t.SetPositionAndRotation(backend->GetPosition(id), backend->GetRotation(id));
        rb->seenVersion = t.GetVersion();
    }
    backend->ClearMoved();
}

void PhysicsWorld::RescueEscaped(float elapsed) {
    if (!rescue) return;
    const BoardRescueDef& r = *rescue;
    for (Rigidbody* rb : bodies) {
        // Kinematic bodies are placed through their Transforms, so leaving the board is not an
        // escape.
        if (rb->isKinematic) continue;
        const Vector3 p = backend->GetPosition(rb->body);
        const bool below = p.y < r.boardMin.y - r.margin;
        const bool outside = p.x < r.boardMin.x - r.margin || p.x > r.boardMax.x + r.margin ||
                             p.z < r.boardMin.z - r.margin || p.z > r.boardMax.z + r.margin;
        // Coming back inside restarts the clock. With the default board, x = 2.7 is past 2.3 + 0.3
        // and must last 0.5 s, while y = -0.4 is under the floor margin and is rescued at once.
        rb->outsideSeconds = outside ? rb->outsideSeconds + elapsed : 0;
        if (!below && !(outside && rb->outsideSeconds >= r.outsideSeconds)) continue;
        const float x = Random::Range(r.spawnMin.x, r.spawnMax.x);
        const float y = Random::Range(r.spawnMin.y, r.spawnMax.y);
        const float z = Random::Range(r.spawnMin.z, r.spawnMax.z);
        Log::Format(
            "Physics: '{}' left the board at ({:.2f}, {:.2f}, {:.2f}); put back at ({:.2f}, {:.2f}, {:.2f})",
            rb->GetName(), p.x, p.y, p.z, x, y, z);
        const Quaternion rotation = backend->GetRotation(rb->body);
        backend->SetPose(rb->body, {x, y, z}, rotation);
        // Without this the body would keep the speed that carried it out.
        backend->SetVelocity(rb->body, Vector3::Zero());
        backend->SetAngularVelocity(rb->body, Vector3::Zero());
        backend->WakeUp(rb->body);
        Transform& t = rb->GetTransform();
        // PushTransforms has already run for this frame, so the Transform is written here too.
        t.SetPositionAndRotation({x, y, z}, rotation);
        rb->seenVersion = t.GetVersion();
        rb->outsideSeconds = 0;
    }
}

// --- queries -----------------------------------------------------------------------------------------------

std::optional<RaycastHit> PhysicsWorld::Raycast(const Ray& ray, float maxDistance) {
    // Also brings pieceOwner in line with the backend's shapes, which the lookup of the hit part
    // depends on.
    PullTransforms();
    Flush();
    std::optional<BackendHit> hit = backend->Raycast(ray, maxDistance);
    if (!hit || hit->body >= owners.size()) return std::nullopt;
    const Owner& owner = owners[hit->body];
    RaycastHit out{.point = hit->point, .normal = hit->normal, .distance = hit->distance};
    if (Rigidbody* rb = owner.body) {
        if (hit->part < 0 || static_cast<std::size_t>(hit->part) >= rb->pieceOwner.size())
            return std::nullopt;
        out.collider =
            rb->colliders[static_cast<std::size_t>(rb->pieceOwner[static_cast<std::size_t>(hit->part)])]
                .Get();
        out.rigidbody = rb;
    } else {
        // Each static collider has a body of its own, so the part index is not needed.
        out.collider = owner.staticCollider;
    }
    if (!out.collider) return std::nullopt;
    out.gameObject = &out.collider->GetGameObject();
    return out;
}

}  // namespace engine
