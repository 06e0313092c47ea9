#include "engine/physics/BulletBackend.h"

// Bullet is built in single precision on Debian; btScalar is float, the same as our vectors.
#include <LinearMath/btConvexHullComputer.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

namespace {

// Filter groups. A body with its colliders off but still simulated (the undo toss) is Loose: it meets the
// Board and nothing else, so it can neither fall through the floor nor knock the pile about. Rays carry their
// own group so Loose bodies never answer a pick.
constexpr int BoardGroup = 1 << 6;
constexpr int PileGroup = 1 << 7;
constexpr int LooseGroup = 1 << 8;
constexpr int RayGroup = 1 << 9;

// Hull margin: Bullet pads a hull by this much outside its points. 2 cm keeps the contact solver robust
// while objects of half a unit still look as if they touch.
constexpr float HullMargin = 0.02f;
// Bounds grow by this much when waking what touches a leaving body: resting contacts sit within it.
constexpr float TouchSlack = 0.05f;

btVector3 ToBt(const Vector3& v) {
    return {v.x, v.y, v.z};
}
btQuaternion ToBt(const Quaternion& q) {
    return {q.x, q.y, q.z, q.w};
}
Vector3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
Quaternion FromBt(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}

// Our drag takes speed down by 1 / (1 + drag * dt) per step; Bullet multiplies by (1 - d)^dt. Matching the
// two at the fixed step keeps tuned values meaning the same thing.
float ToBulletDamping(float drag, float step) {
    if (drag <= 0) return 0;
    const float perStep = 1.0f / (1.0f + drag * step);
    return std::clamp(1.0f - std::pow(perStep, 1.0f / step), 0.0f, 1.0f);
}

// Bullet pads a hull by its margin; shrinking the hull by as much first keeps the padded surface on the mesh,
// so stacked objects touch instead of floating a margin apart. The exact inset splits every corner where
// more than three faces meet into several close vertices (66 points grow to some 250), and each contact query
// walks every vertex; so each corner's cluster is merged into its centre, which lies inside the inset hull.
// The result has no more vertices than the hull of the points.
std::vector<btVector3> InsetHull(const std::vector<Vector3>& points) {
    const int count = static_cast<int>(points.size());
    const int stride = static_cast<int>(sizeof(Vector3));
    btConvexHullComputer outer;
    outer.compute(&points[0].x, stride, count, 0, 0);
    std::vector<btVector3> corners(outer.vertices.size());
    for (int i = 0; i < outer.vertices.size(); ++i) corners[static_cast<std::size_t>(i)] = outer.vertices[i];
    btConvexHullComputer inner;
    if (inner.compute(&points[0].x, stride, count, HullMargin, 0.25f) < 0 || inner.vertices.size() < 4)
        return corners;
    std::vector<btVector3> sums(corners.size(), btVector3(0, 0, 0));
    std::vector<int> counts(corners.size(), 0);
    for (int i = 0; i < inner.vertices.size(); ++i) {
        const btVector3& v = inner.vertices[i];
        std::size_t nearest = 0;
        for (std::size_t c = 1; c < corners.size(); ++c)
            if (v.distance2(corners[c]) < v.distance2(corners[nearest])) nearest = c;
        sums[nearest] += v;
        ++counts[nearest];
    }
    std::vector<btVector3> out;
    out.reserve(corners.size());
    for (std::size_t c = 0; c < corners.size(); ++c)
        if (counts[c] > 0) out.push_back(sums[c] / static_cast<btScalar>(counts[c]));
    return out.size() >= 4 ? out : corners;
}

}  // namespace

struct BulletBackend::Impl {
    struct Body;

    // Bullet reports each moved dynamic body here after a step; the world pushes only those to Transforms.
    struct MotionState final : btMotionState {
        Impl* impl = nullptr;
        Body* body = nullptr;
        btTransform pose;
        void getWorldTransform(btTransform& out) const override { out = pose; }
        void setWorldTransform(const btTransform& t) override;
    };

    struct Body {
        BodyId id = 0;
        std::unique_ptr<btRigidBody> rigid;
        MotionState motion;
        std::vector<std::shared_ptr<btCollisionShape>> shapes;  // the root shape last; hulls shared
        bool isCompound = false;
        bool isStatic = false;
        bool kinematic = false;
        bool useGravity = true;
        bool freezeRotation = false;
        bool inWorld = false;
        bool moved = false;
        bool frozen = false;           // asleep and held as a fixed body: see Freeze
        float lastMotion = 0;          // the speed of the last step, in units of the sleep thresholds
        bool hasPendingShape = false;  // pendingPieces are newer than shapes: see SetShape
        std::vector<ColliderShape> pendingPieces;  // keeps capacity
        float mass = 1;
        BodyContacts contacts = BodyContacts::None;
    };

    explicit Impl(const PhysicsSettings& s)
        : settings(s), dispatcher(&configuration), world(&dispatcher, &broadphase, &solver, &configuration) {
        world.setGravity(ToBt(s.gravity));
        btContactSolverInfo& info = world.getSolverInfo();
        info.m_numIterations = std::max(1, s.solverIterations);
        info.m_splitImpulse = 1;
        info.m_splitImpulsePenetrationThreshold = s.splitImpulsePenetrationThreshold;
        info.m_erp2 = s.penetrationRecovery;
        // Bullet keeps the sleep delay in a global; one world lives at a time, so it is ours to set.
        gDeactivationTime = s.sleepDelay;
        bodies.reserve(1024);
        moved.reserve(1024);
    }

    ~Impl() {
        for (auto& b : bodies)
            if (b && b->inWorld) world.removeRigidBody(b->rigid.get());
    }

    Body& Get(BodyId id) const { return *bodies[id - 1]; }

    void Remove(Body& b) {
        if (!b.inWorld) return;
        // Bullet files a body as moving or not when it is added: it must come back with its real mass.
        Thaw(b);
        world.removeRigidBody(b.rigid.get());
        b.inWorld = false;
    }

    void Add(Body& b) {
        if (b.inWorld) return;
        int group = 0;
        int mask = 0;
        if (b.isStatic) {
            group = BoardGroup;
            mask = PileGroup | LooseGroup | RayGroup;
        } else if (b.contacts == BodyContacts::All) {
            group = PileGroup;
            mask = BoardGroup | PileGroup | RayGroup;
        } else if (b.contacts == BodyContacts::BoardOnly) {
            group = LooseGroup;
            mask = BoardGroup;
        }
        world.addRigidBody(b.rigid.get(), group, mask);
        b.inWorld = true;
    }

    btCollisionShape& Shape(const Body& b) const {
        return b.shapes.empty() ? const_cast<btEmptyShape&>(emptyShape) : *b.shapes.back();
    }

    void ApplyMass(Body& b) {
        btRigidBody& r = *b.rigid;
        b.frozen = false;
        if (b.isStatic || b.kinematic) {
            r.setMassProps(0, btVector3(0, 0, 0));
        } else {
            btVector3 inertia(0, 0, 0);
            if (!b.shapes.empty()) Shape(b).calculateLocalInertia(b.mass, inertia);
            r.setMassProps(b.mass, inertia);
        }
        r.updateInertiaTensor();
        ApplyGravity(b);
    }

    void ApplyGravity(Body& b) {
        btRigidBody& r = *b.rigid;
        if (b.useGravity) {
            r.setFlags(r.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
            r.setGravity(world.getGravity());
        } else {
            r.setFlags(r.getFlags() | BT_DISABLE_WORLD_GRAVITY);
            r.setGravity(btVector3(0, 0, 0));
        }
    }

    void ApplyKinematic(Body& b) {
        btRigidBody& r = *b.rigid;
        if (b.kinematic) {
            r.setCollisionFlags(r.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            r.setLinearVelocity(btVector3(0, 0, 0));
            r.setAngularVelocity(btVector3(0, 0, 0));
            r.forceActivationState(DISABLE_DEACTIVATION);
        } else {
            r.setCollisionFlags(r.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
            r.forceActivationState(ACTIVE_TAG);
            r.setDeactivationTime(0);
        }
        ApplyMass(b);
    }

    void BuildShape(Body& b, std::span<const ColliderShape> pieces) {
        b.hasPendingShape = false;
        const bool wasIn = b.inWorld;
        Remove(b);
        std::vector<std::shared_ptr<btCollisionShape>> shapes;
        shapes.reserve(pieces.size() + 1);
        const bool single = pieces.size() == 1 && pieces[0].center.SqrMagnitude() < 1e-12f &&
                            std::fabs(pieces[0].rotation.w) > 1.0f - 1e-7f;
        if (single) {
            shapes.push_back(MakeShape(pieces[0]));
        } else if (!pieces.empty()) {
            auto compound = std::make_shared<btCompoundShape>(true, static_cast<int>(pieces.size()));
            for (const ColliderShape& piece : pieces) {
                shapes.push_back(MakeShape(piece));
                compound->addChildShape(btTransform(ToBt(piece.rotation), ToBt(piece.center)),
                                        shapes.back().get());
            }
            shapes.push_back(std::move(compound));
        }
        b.isCompound = !single && !pieces.empty();
        b.rigid->setCollisionShape(shapes.empty() ? &emptyShape : shapes.back().get());
        b.shapes = std::move(shapes);  // the old shapes go only now that nothing points at them
        ApplyMass(b);
        if (wasIn) Add(b);
    }

    void BuildPendingShape(Body& b) {
        if (b.hasPendingShape) BuildShape(b, b.pendingPieces);
    }

    // --- sleep
    // Bullet wakes a whole island when one of its bodies moves, and a pile is one island: one tap would keep
    // two hundred bodies simulated until the last of them has been still for the sleep delay, which a player
    // tapping every half second never allows. So a body that falls asleep is frozen instead: held with zero
    // inverse mass (which Bullet also files as static), it joins no island, costs no contact query against
    // other sleepers, and bodies still awake rest on it as on the floor. It is thawed when our own calls wake
    // it, and by WakeDisturbed when a body moving above the sleep thresholds touches it (a fall, a push, a
    // support sliding away).
    void Freeze(Body& b) {
        btRigidBody& r = *b.rigid;
        r.setMassProps(0, btVector3(0, 0, 0));
        r.updateInertiaTensor();
        r.setLinearVelocity(btVector3(0, 0, 0));
        r.setAngularVelocity(btVector3(0, 0, 0));
        b.frozen = true;
    }

    void Thaw(Body& b) {
        if (b.frozen) ApplyMass(b);
    }

    void Wake(Body& b) {
        if (b.isStatic || b.kinematic) return;
        Thaw(b);
        b.rigid->activate(true);
    }

    Body* Find(const btCollisionObject* object) const {
        const int id = object->getUserIndex();
        if (id <= 0 || static_cast<std::size_t>(id) > bodies.size()) return nullptr;
        return bodies[static_cast<std::size_t>(id) - 1].get();
    }

    // How fast the body moves, in units of the sleep thresholds: 1 or more keeps it awake.
    float Motion(const Body& b) const {
        const btRigidBody& r = *b.rigid;
        const float linear = r.getLinearVelocity().length() / std::max(1e-6f, settings.linearSleepThreshold);
        const float angular =
            r.getAngularVelocity().length() / std::max(1e-6f, settings.angularSleepThreshold);
        return std::max(linear, angular);
    }

    // After a step: wakes each frozen body that a moving body touches, then freezes what fell asleep. The
    // mover's speed of the step before counts too: a fall ends with the step that stops it, at rest.
    void AfterStep() {
        for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
            const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            if (m->getNumContacts() == 0) continue;
            Body* a = Find(m->getBody0());
            Body* b = Find(m->getBody1());
            if (!a || !b || a->frozen == b->frozen) continue;
            Body& frozen = a->frozen ? *a : *b;
            Body& other = a->frozen ? *b : *a;
            if (other.isStatic || !other.inWorld) continue;
            if (std::max(Motion(other), other.lastMotion) >= 1.0f) Wake(frozen);
        }
        for (auto& slot : bodies) {
            if (!slot || slot->isStatic || !slot->inWorld) continue;
            Body& b = *slot;
            b.lastMotion = b.frozen ? 0 : Motion(b);
            if (b.kinematic || b.frozen) continue;
            // Each body on its own: an island of the few bodies a tap woke sleeps only when all are still,
            // and taps every half second keep waking one of them.
            const btRigidBody& r = *b.rigid;
            if (r.getActivationState() == ISLAND_SLEEPING || r.getDeactivationTime() > settings.sleepDelay) {
                b.rigid->forceActivationState(ISLAND_SLEEPING);
                Freeze(b);
            }
        }
    }

    std::shared_ptr<btCollisionShape> MakeShape(const ColliderShape& piece) {
        switch (piece.kind) {
            case ColliderShape::Kind::Box: {
                btVector3 half = ToBt(piece.size) * 0.5f;
                half.setMax(btVector3(0.001f, 0.001f, 0.001f));
                auto box = std::make_shared<btBoxShape>(half);
                // The margin sits inside a box; thin boxes need a thinner one or they lose their shape.
                box->setMargin(std::min(0.04f, 0.5f * std::min({half.x(), half.y(), half.z()})));
                return box;
            }
            case ColliderShape::Kind::Sphere:
                return std::make_shared<btSphereShape>(std::max(0.001f, piece.radius));
            case ColliderShape::Kind::Capsule: {
                const float r = std::max(0.001f, piece.radius);
                const float cylinder = std::max(0.0f, piece.height - 2 * r);
                if (piece.direction == 0) return std::make_shared<btCapsuleShapeX>(r, cylinder);
                if (piece.direction == 2) return std::make_shared<btCapsuleShapeZ>(r, cylinder);
                return std::make_shared<btCapsuleShape>(r, cylinder);
            }
            case ColliderShape::Kind::ConvexHull:
                return SharedHull(piece.points);
        }
        return nullptr;
    }

    // Bodies of one object type at one scale have the same hull points: they share one shape, inset once.
    // Bullet shapes are read-only once built; a shape goes with the last body that uses it.
    std::shared_ptr<btCollisionShape> SharedHull(const std::vector<Vector3>& points) {
        std::string key(reinterpret_cast<const char*>(points.data()), points.size() * sizeof(Vector3));
        std::weak_ptr<btCollisionShape>& slot = hulls[key];
        if (std::shared_ptr<btCollisionShape> shared = slot.lock()) return shared;
        auto hull = std::make_shared<btConvexHullShape>();
        for (const btVector3& p : InsetHull(points)) hull->addPoint(p, false);
        hull->recalcLocalAabb();
        hull->setMargin(HullMargin);
        slot = hull;
        ++hullsBuilt;
        // Forget the hulls no body holds once they outnumber those in use, so the table stays small.
        if (hulls.size() > 2 * liveHullsAtLastSweep + 64) {
            std::erase_if(hulls, [](const auto& entry) { return entry.second.expired(); });
            liveHullsAtLastSweep = hulls.size();
        }
        return hull;
    }

    PhysicsSettings settings;
    std::unordered_map<std::string, std::weak_ptr<btCollisionShape>> hulls;  // by the points' bytes
    std::size_t liveHullsAtLastSweep = 0;
    int hullsBuilt = 0;
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world;
    btEmptyShape emptyShape;
    std::vector<std::unique_ptr<Body>> bodies;  // slot id - 1; null when free
    std::vector<BodyId> freeIds;
    std::vector<BodyId> moved;
};

void BulletBackend::Impl::MotionState::setWorldTransform(const btTransform& t) {
    pose = t;
    if (body->moved) return;
    body->moved = true;
    impl->moved.push_back(body->id);
}

// --- bodies ------------------------------------------------------------------------------------------------

BulletBackend::BulletBackend(const PhysicsSettings& settings) : impl(std::make_unique<Impl>(settings)) {}

BulletBackend::~BulletBackend() = default;

BodyId BulletBackend::CreateBody(const BodyDef& def) {
    BodyId id;
    if (!impl->freeIds.empty()) {
        id = impl->freeIds.back();
        impl->freeIds.pop_back();
    } else {
        impl->bodies.emplace_back();
        id = static_cast<BodyId>(impl->bodies.size());
    }
    auto body = std::make_unique<Impl::Body>();
    Impl::Body& b = *body;
    b.id = id;
    b.isStatic = def.isStatic;
    b.kinematic = def.isKinematic && !def.isStatic;
    b.useGravity = def.useGravity;
    b.freezeRotation = def.freezeRotation;
    b.mass = def.mass > 0 ? def.mass : 1.0f;
    b.motion.impl = impl.get();
    b.motion.body = &b;
    b.motion.pose = btTransform(ToBt(def.rotation), ToBt(def.position));

    const PhysicsSettings& s = impl->settings;
    btRigidBody::btRigidBodyConstructionInfo info(0, def.isStatic ? nullptr : &b.motion, &impl->emptyShape);
    info.m_startWorldTransform = b.motion.pose;
    info.m_friction = s.friction;
    info.m_restitution = s.restitution;
    info.m_rollingFriction = s.rollingFriction;
    info.m_spinningFriction = s.rollingFriction;
    info.m_linearSleepingThreshold = s.linearSleepThreshold;
    info.m_angularSleepingThreshold = s.angularSleepThreshold;
    info.m_linearDamping = ToBulletDamping(def.drag, s.fixedTimeStep);
    info.m_angularDamping = ToBulletDamping(def.angularDrag, s.fixedTimeStep);
    b.rigid = std::make_unique<btRigidBody>(info);
    b.rigid->setUserIndex(static_cast<int>(id));
    if (b.freezeRotation) b.rigid->setAngularFactor(0);
    if (!b.isStatic) impl->ApplyKinematic(b);
    impl->bodies[id - 1] = std::move(body);
    impl->Add(b);
    return id;
}

void BulletBackend::DestroyBody(BodyId id) {
    Impl::Body& b = impl->Get(id);
    impl->Remove(b);
    if (b.moved) std::erase(impl->moved, id);
    impl->bodies[id - 1].reset();
    impl->freeIds.push_back(id);
}

void BulletBackend::SetShape(BodyId id, std::span<const ColliderShape> pieces) {
    Impl::Body& b = impl->Get(id);
    // A kinematic body that touches nothing needs no shape until it does: objects flying to the bar change
    // scale every frame, and building a hull each time cost more than stepping the pile.
    if (b.kinematic && b.contacts == BodyContacts::None) {
        b.pendingPieces.assign(pieces.begin(), pieces.end());
        b.hasPendingShape = true;
        return;
    }
    impl->BuildShape(b, pieces);
}

void BulletBackend::SetContacts(BodyId id, BodyContacts contacts) {
    Impl::Body& b = impl->Get(id);
    if (b.contacts == contacts && b.inWorld) return;
    if (contacts != BodyContacts::None) impl->BuildPendingShape(b);
    b.contacts = contacts;
    impl->Remove(b);
    impl->Add(b);
    impl->Wake(b);
}

// --- flags and material ------------------------------------------------------------------------------------

void BulletBackend::SetKinematic(BodyId id, bool kinematic) {
    Impl::Body& b = impl->Get(id);
    if (b.isStatic || b.kinematic == kinematic) return;
    if (!kinematic) impl->BuildPendingShape(b);  // its mass needs the shape's inertia
    // Bullet sorts bodies into static and moving lists when they are added: re-add after the change.
    impl->Remove(b);
    b.kinematic = kinematic;
    impl->ApplyKinematic(b);
    impl->Add(b);
}

void BulletBackend::SetMass(BodyId id, float mass) {
    Impl::Body& b = impl->Get(id);
    b.mass = mass > 0 ? mass : b.mass;
    impl->ApplyMass(b);
}

void BulletBackend::SetDrag(BodyId id, float drag, float angularDrag) {
    const float step = impl->settings.fixedTimeStep;
    impl->Get(id).rigid->setDamping(ToBulletDamping(drag, step), ToBulletDamping(angularDrag, step));
}

void BulletBackend::SetUseGravity(BodyId id, bool useGravity) {
    Impl::Body& b = impl->Get(id);
    b.useGravity = useGravity;
    impl->ApplyGravity(b);
    impl->Wake(b);
}

void BulletBackend::SetFreezeRotation(BodyId id, bool freeze) {
    Impl::Body& b = impl->Get(id);
    b.freezeRotation = freeze;
    b.rigid->setAngularFactor(freeze ? 0.0f : 1.0f);
    if (freeze) b.rigid->setAngularVelocity(btVector3(0, 0, 0));
}

// --- state -------------------------------------------------------------------------------------------------

void BulletBackend::SetPose(BodyId id, const Vector3& position, const Quaternion& rotation) {
    Impl::Body& b = impl->Get(id);
    const btTransform pose(ToBt(rotation), ToBt(position));
    b.motion.pose = pose;
    btRigidBody& r = *b.rigid;
    r.setWorldTransform(pose);
    // A kinematic body keeps its previous pose as the interpolation start: the step derives its push velocity
    // from the difference. Anything else is a teleport.
    if (!b.kinematic) r.setInterpolationWorldTransform(pose);
    if (b.inWorld) impl->world.updateSingleAabb(&r);
    impl->Wake(b);
}

Vector3 BulletBackend::GetPosition(BodyId id) const {
    return FromBt(impl->Get(id).rigid->getWorldTransform().getOrigin());
}

Quaternion BulletBackend::GetRotation(BodyId id) const {
    return FromBt(impl->Get(id).rigid->getWorldTransform().getRotation());
}

void BulletBackend::SetVelocity(BodyId id, const Vector3& velocity) {
    Impl::Body& b = impl->Get(id);
    if (b.isStatic || b.kinematic) return;
    b.rigid->setLinearVelocity(ToBt(velocity));
    if (velocity.SqrMagnitude() > 0) impl->Wake(b);
}

Vector3 BulletBackend::GetVelocity(BodyId id) const {
    return FromBt(impl->Get(id).rigid->getLinearVelocity());
}

void BulletBackend::SetAngularVelocity(BodyId id, const Vector3& radiansPerSecond) {
    Impl::Body& b = impl->Get(id);
    if (b.isStatic || b.kinematic) return;
    b.rigid->setAngularVelocity(b.freezeRotation ? btVector3(0, 0, 0) : ToBt(radiansPerSecond));
    if (radiansPerSecond.SqrMagnitude() > 0) impl->Wake(b);
}

Vector3 BulletBackend::GetAngularVelocity(BodyId id) const {
    return FromBt(impl->Get(id).rigid->getAngularVelocity());
}

void BulletBackend::ApplyImpulse(BodyId id, const Vector3& impulse) {
    Impl::Body& b = impl->Get(id);
    if (b.isStatic || b.kinematic) return;
    impl->Wake(b);
    b.rigid->applyCentralImpulse(ToBt(impulse));
}

void BulletBackend::ApplyTorqueImpulse(BodyId id, const Vector3& impulse) {
    Impl::Body& b = impl->Get(id);
    if (b.isStatic || b.kinematic) return;
    impl->Wake(b);
    b.rigid->applyTorqueImpulse(ToBt(impulse));
}

void BulletBackend::WakeUp(BodyId id) {
    impl->Wake(impl->Get(id));
}

bool BulletBackend::IsSleeping(BodyId id) const {
    return impl->Get(id).rigid->getActivationState() == ISLAND_SLEEPING;
}

void BulletBackend::WakeTouching(BodyId id) {
    Impl::Body& b = impl->Get(id);
    // Nothing rests on a body that touches nothing.
    if (b.shapes.empty() || b.contacts == BodyContacts::None) return;
    struct Waker final : btBroadphaseAabbCallback {
        Impl* impl = nullptr;
        const Impl::Body* self = nullptr;
        bool process(const btBroadphaseProxy* proxy) override {
            Impl::Body* other = impl->Find(static_cast<const btCollisionObject*>(proxy->m_clientObject));
            if (other && other != self) impl->Wake(*other);
            return true;
        }
    } waker;
    waker.impl = impl.get();
    waker.self = &b;
    btVector3 min;
    btVector3 max;
    impl->Shape(b).getAabb(b.rigid->getWorldTransform(), min, max);
    const btVector3 slack(TouchSlack, TouchSlack, TouchSlack);
    impl->broadphase.aabbTest(min - slack, max + slack, waker);
}

// --- simulation --------------------------------------------------------------------------------------------

void BulletBackend::Step(float seconds) {
    // No sub-stepping here: the world owns the fixed-step accumulator.
    impl->world.stepSimulation(seconds, 0, seconds);
    impl->AfterStep();
}

std::span<const BodyId> BulletBackend::MovedBodies() const {
    return impl->moved;
}

void BulletBackend::ClearMoved() {
    for (BodyId id : impl->moved)
        if (impl->bodies[id - 1]) impl->bodies[id - 1]->moved = false;
    impl->moved.clear();
}

int BulletBackend::HullShapesBuilt() const {
    return impl->hullsBuilt;
}

std::optional<BackendHit> BulletBackend::Raycast(const Ray& ray, float maxDistance) const {
    // Keeps which piece of a compound was hit: Bullet passes the child index as the triangle index.
    struct Closest final : btCollisionWorld::ClosestRayResultCallback {
        using ClosestRayResultCallback::ClosestRayResultCallback;
        int part = 0;
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
            const btScalar fraction = ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
            part = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : 0;
            return fraction;
        }
    };
    const btVector3 from = ToBt(ray.origin);
    const btVector3 to = ToBt(ray.GetPoint(maxDistance));
    Closest callback(from, to);
    callback.m_collisionFilterGroup = RayGroup;
    callback.m_collisionFilterMask = BoardGroup | PileGroup;
    impl->world.rayTest(from, to, callback);
    if (!callback.hasHit()) return std::nullopt;
    const BodyId id = static_cast<BodyId>(callback.m_collisionObject->getUserIndex());
    const Impl::Body& b = impl->Get(id);
    return BackendHit{.body = id,
                      .part = b.isCompound ? callback.part : 0,
                      .point = FromBt(callback.m_hitPointWorld),
                      .normal = FromBt(callback.m_hitNormalWorld.normalized()),
                      .distance = callback.m_closestHitFraction * maxDistance};
}

}  // namespace engine
