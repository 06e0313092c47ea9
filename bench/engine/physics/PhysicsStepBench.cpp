// One physics step of a level's pile, ours beside a bare Bullet world holding the same shapes at the same
// poses (no components, no Transform sync). Piles of 150 and 300, while settling (the first second after
// play starts) and once settled (after 15 s, asleep). Run the release build for figures.
#include <benchmark/benchmark.h>

#include <LinearMath/btConvexHullComputer.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Random.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/StaticBoard.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"

namespace engine {
namespace {

// Both worlds advance by this same step, so their figures compare like with like.
constexpr float Step = 1.0f / 60.0f;

// The eight corners around the origin. The low three bits of i choose the signs of x, y and z: i =
// 5 (binary 101) gives +x, -y, +z.
std::vector<Vector3> BoxPoints(const Vector3& size) {
    std::vector<Vector3> out;
    for (int i = 0; i < 8; ++i)
        out.push_back({(i & 1 ? 0.5f : -0.5f) * size.x, (i & 2 ? 0.5f : -0.5f) * size.y,
                       (i & 4 ? 0.5f : -0.5f) * size.z});
    return out;
}

// A twelve-sided prism around the y axis, 24 points in bottom and top pairs 30 degrees apart. For
// i = 3 the angle is 90 degrees, so the pair lies at x = 0, z = radius.
std::vector<Vector3> CylinderPoints(float radius, float height) {
    std::vector<Vector3> out;
    for (int i = 0; i < 12; ++i) {
        const float a = static_cast<float>(i) * 6.2831853f / 12.0f;
        out.push_back({radius * std::cos(a), -0.5f * height, radius * std::sin(a)});
        out.push_back({radius * std::cos(a), 0.5f * height, radius * std::sin(a)});
    }
    return out;
}

// One object of the pile, described without either engine's types so both worlds can build from
// it. The points are local to the position and rotation.
struct Spawn {
    Vector3 position;
    Quaternion rotation;
    std::vector<Vector3> points;
};

std::vector<Spawn> MakePile(int count) {
    // Seeding on every call gives both worlds, and every rebuild, the same pile. The first 150
    // objects of a 300 pile also match the 150 pile.
    Random::Seed(8);
    std::vector<Spawn> out;
    for (int i = 0; i < count; ++i) {
        Spawn s;
        s.position = {Random::Range(-2.3f, 2.3f), Random::Range(0.5f, 1.3f), Random::Range(-2.9f, 2.9f)};
        s.rotation = Quaternion::Euler(Random::Range(0.0f, 360.0f), Random::Range(0.0f, 360.0f),
                                       Random::Range(0.0f, 360.0f));
        // Every third object is a cylinder: 50 cylinders and 100 boxes in a pile of 150.
        s.points = i % 3 == 0 ? CylinderPoints(0.3f, 0.35f) : BoxPoints({0.55f, 0.4f, 0.45f});
        // A deeper pile for 300: a second layer above the first.
        if (i >= 150) s.position.y += 0.8f;
        out.push_back(std::move(s));
    }
    return out;
}

// --- ours
// ----------------------------------------------------------------------------------------------------

struct OurWorld {
    // Member order matters: the loop uses the clock, and the scenes and physics use the loop, so
    // they are built in this order and destroyed in reverse.
    ManualClock clock{1.0 / 60.0};
    FrameLoop loop{clock};
    SceneManager scenes{loop};
    std::unique_ptr<PhysicsWorld> physics;

    explicit OurWorld(int count) {
        // The scene builder is empty; the constructor adds the board and the pile itself, once the
        // physics world exists.
        scenes.RegisterScene("Bench", [](Scene&) {});
        scenes.LoadSceneImmediate("Bench");
        physics = std::make_unique<PhysicsWorld>(loop);
        StaticBoard::Create({});
        GameObject& context = GameObject::Create("objectContext");
        for (const Spawn& s : MakePile(count)) {
            GameObject& root = GameObject::Create("Object", &context.GetTransform());
            root.GetTransform().SetPositionAndRotation(s.position, s.rotation);
            root.AddComponent<Rigidbody>();
            // The collider sits on a child of the object with the rigidbody, so the body's shape
            // comes from its child.
            GameObject& body = GameObject::Create("body", &root.GetTransform());
            body.AddComponent<MeshCollider>().SetPoints(s.points);
        }
        physics->Simulate(0);  // build every body before timing
    }
    // Runs while the physics world is still alive: reloading the empty scene clears the pile
    // before the members are destroyed.
    ~OurWorld() { scenes.LoadSceneImmediate("Bench"); }
    // Calls the physics directly rather than running a frame, so the other frame phases stay out
    // of the figure.
    void StepOnce() { physics->Simulate(Step); }
};

// --- bare Bullet -------------------------------------------------------------------------------------------

struct BareWorld {
    // The world keeps pointers to the four members above it, so it must come after them. Bodies
    // come after shapes, so they are destroyed before the shapes they point to.
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;

    explicit BareWorld(int count) {
        // The same solver set-up and materials as PhysicsSettings' defaults.
        const PhysicsSettings s;
        world.setGravity(btVector3(s.gravity.x, s.gravity.y, s.gravity.z));
        world.getSolverInfo().m_numIterations = s.solverIterations;
        world.getSolverInfo().m_splitImpulse = 1;
        world.getSolverInfo().m_splitImpulsePenetrationThreshold = s.splitImpulsePenetrationThreshold;
        world.getSolverInfo().m_erp2 = s.penetrationRecovery;
        // A Bullet global, not a setting of this world: it applies to every Bullet world in the
        // process.
        gDeactivationTime = s.sleepDelay;
        const StaticBoardDef board;
        // Outer measures, walls included: an inner width of 4 with walls 0.5 thick would give 5.
        const float w = board.innerMax.x - board.innerMin.x + 2 * board.thickness;
        const float d = board.innerMax.z - board.innerMin.z + 2 * board.thickness;
        const float h = board.wallHeight;
        const float t = board.thickness;
        // The floor's centre lies half its thickness down, which puts its top at y = 0. Each wall
        // is likewise moved out by half its thickness, so its inner face lies on the inner bound.
        AddStatic({w, t, d}, {0, -0.5f * t, 0}, s);
        AddStatic({t, h, d}, {board.innerMin.x - 0.5f * t, 0.5f * h, 0}, s);
        AddStatic({t, h, d}, {board.innerMax.x + 0.5f * t, 0.5f * h, 0}, s);
        AddStatic({w, h, t}, {0, 0.5f * h, board.innerMin.z - 0.5f * t}, s);
        AddStatic({w, h, t}, {0, 0.5f * h, board.innerMax.z + 0.5f * t}, s);
        for (const Spawn& sp : MakePile(count)) {
            btConvexHullComputer computer;
            // The hull is shrunk by 0.02 and the margin set below adds 0.02 back, so the box 0.4
            // high becomes 0.36 plus two margins, 0.4 again. The last argument caps the shrinking
            // at a quarter of the inner radius, about 0.05 for that box, so it does not bite here.
            computer.compute(&sp.points[0].x, static_cast<int>(sizeof(Vector3)),
                             static_cast<int>(sp.points.size()), 0.02f, 0.25f);
            auto hull = std::make_unique<btConvexHullShape>();
            // False puts off the bounds update for each point; the single recalculation after the
            // loop covers them all and must come before the inertia is worked out.
            for (int i = 0; i < computer.vertices.size(); ++i) hull->addPoint(computer.vertices[i], false);
            hull->recalcLocalAabb();
            hull->setMargin(0.02f);
            btVector3 inertia;
            hull->calculateLocalInertia(1, inertia);
            // Mass 1 and no motion state, so the start pose goes in through the info and no step
            // writes a pose back.
            btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, hull.get(), inertia);
            info.m_startWorldTransform =
                btTransform(btQuaternion(sp.rotation.x, sp.rotation.y, sp.rotation.z, sp.rotation.w),
                            btVector3(sp.position.x, sp.position.y, sp.position.z));
            info.m_friction = s.friction;
            info.m_restitution = s.restitution;
            info.m_rollingFriction = s.rollingFriction;
            info.m_spinningFriction = s.rollingFriction;
            info.m_linearSleepingThreshold = s.linearSleepThreshold;
            info.m_angularSleepingThreshold = s.angularSleepThreshold;
            // Bullet raises (1 - damping) to the power of the time step. This value, about 0.049,
            // therefore scales the spin by exactly 1 / (1 + 0.05 * Step) per step, about 0.99917.
            info.m_angularDamping = 1.0f - std::pow(1.0f / (1.0f + 0.05f * Step), 1.0f / Step);
            bodies.push_back(std::make_unique<btRigidBody>(info));
            world.addRigidBody(bodies.back().get());
            // Bullet holds only a raw pointer to the hull. Moving the owner into the list leaves
            // the hull at its address and keeps it alive as long as the body.
            shapes.push_back(std::move(hull));
        }
    }
    void AddStatic(const Vector3& size, const Vector3& at, const PhysicsSettings& s) {
        // Bullet's box takes half extents, hence the 0.5; the mass of 0 below makes the body
        // static.
        auto box = std::make_unique<btBoxShape>(btVector3(size.x, size.y, size.z) * 0.5f);
        btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, box.get());
        info.m_startWorldTransform.setIdentity();
        info.m_startWorldTransform.setOrigin(btVector3(at.x, at.y, at.z));
        info.m_friction = s.friction;
        bodies.push_back(std::make_unique<btRigidBody>(info));
        world.addRigidBody(bodies.back().get());
        shapes.push_back(std::move(box));
    }
    ~BareWorld() {
        // The world must let go of the bodies before their owners free them.
        for (auto& b : bodies) world.removeRigidBody(b.get());
    }
    // With 0 substeps Bullet takes one step of exactly the given time, with no accumulator and no
    // interpolation.
    void StepOnce() { world.stepSimulation(Step, 0, Step); }
};

// Settling: the first 60 steps after play starts, rebuilt each time they are used up.
template <typename World>
void Settling(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    auto world = std::make_unique<World>(count);
    int steps = 0;
    for (auto _ : state) {
        // A run of 150 iterations rebuilds before steps 61 and 121, with the timer paused so that
        // only stepping counts.
        if (steps == 60) {
            state.PauseTiming();
            // The old world goes first; assigning alone would build the new one while the old
            // still stood.
            world.reset();
            world = std::make_unique<World>(count);
            steps = 0;
            state.ResumeTiming();
        }
        world->StepOnce();
        ++steps;
    }
}

// Settled: after 15 s of simulated time, when a 300 pile has come to rest too.
template <typename World>
void Settled(benchmark::State& state) {
    World world(static_cast<int>(state.range(0)));
    // 900 steps of 1/60 s, run before the timed loop begins, so they do not count.
    for (int i = 0; i < 900; ++i) world.StepOnce();
    for (auto _ : state) world.StepOnce();
}

BENCHMARK(Settling<OurWorld>)
    ->Name("PhysicsStep/Ours/Settling")
    ->Arg(150)
    ->Arg(300)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(Settling<BareWorld>)
    ->Name("PhysicsStep/BareBullet/Settling")
    ->Arg(150)
    ->Arg(300)
    ->Unit(benchmark::kMicrosecond);
// Each repetition calls the function again and so builds and settles a new world; only the
// aggregates of the five are reported.
BENCHMARK(Settled<OurWorld>)
    ->Name("PhysicsStep/Ours/Settled")
    ->Arg(150)
    ->Arg(300)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(Settled<BareWorld>)
    ->Name("PhysicsStep/BareBullet/Settled")
    ->Arg(150)
    ->Arg(300)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
}  // namespace engine
