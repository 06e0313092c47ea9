// Particle emission, stopping, texture-sheet slots and simulation space, stepped with a manual clock.
#include "engine/render/ParticleSystem.h"

#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"

namespace engine {
namespace {

// Drives a particle system through emission, stopping, sprite slots and both simulation spaces,
// then counts or inspects the particles that result. Most tests pass an object to Make, which
// hands back a stopped, empty system. Time then moves either by Simulate, which takes seconds, or
// by Step, which runs whole frames of the loop. The clock, loop and scene manager are declared in
// that order because each later one is constructed from the one before.
class ParticleSystemTest : public ::testing::Test {
  protected:
    void SetUp() override {
        scenes.RegisterScene("S", [](Scene&) {});
        scenes.LoadSceneImmediate("S");
    }
    // Zero speed keeps particles at their birth point, and a lifetime of 1 makes expected counts
    // easy to derive. The final clear means that later counts come from the test's own Play or
    // Emit.
    ParticleSystem& Make(GameObject& g) {
        auto& ps = g.AddComponent<ParticleSystem>();
        ps.startLifetime = 1;
        ps.startSpeed = 0;
        ps.Stop(false, ParticleStopBehavior::StopEmittingAndClear);  // it played on awake
        return ps;
    }
    void Step(int frames) {
        for (int i = 0; i < frames; ++i) loop.RunFrame();
    }
    // Ten frames make one second, so Step(12) covers 1.2 s and outlasts the one-second lifetime.
    ManualClock clock{0.1};
    FrameLoop loop{clock};
    SceneManager scenes{loop};
};

TEST_F(ParticleSystemTest, BurstsAndRateEmitOnTimeAndParticlesDieAtTheirLifetime) {
    GameObject& g = GameObject::Create("Fx");
    auto& ps = Make(g);
    ps.duration = 2;
    ps.bursts = {{0.5f, 7}, {0, 5}};  // unsorted on purpose: Play orders them
    ps.rateOverTime = 10;
    ps.Play();
    EXPECT_TRUE(ps.IsPlaying());
    // At 0.05 s the burst at time 0 has fired, while the rate has built up just half a particle,
    // which does not count yet.
    ps.Simulate(0.05f);
    EXPECT_EQ(ps.GetParticleCount(), 5);
    ps.Simulate(0.5f);  // to 0.55 s: the second burst and 5.5 particles of rate
    EXPECT_EQ(ps.GetParticleCount(), 5 + 7 + 5);
    // The rate has yielded 14.5 in total, so 14 whole particles, 5 of them in the previous step.
    // Those 5 are still counted, as is the second burst, which was due at 0.5 s.
    ps.Simulate(0.9f);  // to 1.45 s: the first burst's particles are gone, 9 more of rate
    EXPECT_EQ(ps.GetParticleCount(), 7 + 5 + 9);
    EXPECT_TRUE(ps.IsEmitting());
}

// Emit works on a stopped system, and the cap applies within a single call: 25 asked, 10 kept.
TEST_F(ParticleSystemTest, EmissionPastMaxParticlesIsDropped) {
    GameObject& g = GameObject::Create("Fx");
    auto& ps = Make(g);
    ps.maxParticles = 10;
    ps.Emit(25);
    EXPECT_EQ(ps.GetParticleCount(), 10);
}

TEST_F(ParticleSystemTest, StopAndClearReachesChildrenAndStopActionDisablesOnceEmpty) {
    GameObject& root = GameObject::Create("Fx");
    GameObject& child = GameObject::Create("Sparks", &root.GetTransform());
    auto& a = Make(root);
    auto& b = Make(child);
    a.bursts = b.bursts = {{0, 4}};
    // Make stopped both systems, so the child's four particles can come only from this call
    // reaching down the hierarchy.
    a.Play();
    Step(1);
    ASSERT_EQ(a.GetParticleCount(), 4);
    ASSERT_EQ(b.GetParticleCount(), 4);
    a.Stop(true, ParticleStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(b.GetParticleCount(), 0);
    EXPECT_FALSE(b.IsAlive());

    b.stopAction = ParticleStopAction::Disable;
    // Passing false limits the call to this system, so the parent stays stopped and the disabling
    // below concerns the child alone.
    b.Play(false);
    Step(1);
    b.Stop(false);  // particles live on, then the object switches off
    EXPECT_TRUE(b.IsAlive());
    Step(12);
    EXPECT_FALSE(child.IsActiveSelf());
    EXPECT_TRUE(root.IsActiveSelf());
}

TEST_F(ParticleSystemTest, EachParticleKeepsASheetSlotItWasBornWith) {
    GameObject& g = GameObject::Create("Pieces");
    auto& ps = Make(g);
    // The cap must be raised to the number emitted, or the sample would be cut short and the
    // spread below would mean less.
    ps.maxParticles = 300;
    auto tex = Texture::White();
    for (int i = 0; i < 3; ++i) ps.GetTextureSheet().AddSprite(Sprite::Create(tex));
    ps.Emit(300);
    std::array<int, 3> seen{};
    for (const Particle& p : ps.GetParticles()) {
        // These bounds are asserted, not just expected, because the frame indexes the array of
        // three just below.
        ASSERT_GE(p.frame, 0);
        ASSERT_LT(p.frame, 3);
        ++seen[static_cast<std::size_t>(p.frame)];
    }
    for (int n : seen) EXPECT_GT(n, 60) << seen[0] << " " << seen[1] << " " << seen[2];  // about 100 each

    LogCapture log;
    // With three sprites, slots 0 to 2 exist; 5 lies beyond the end, so the call is refused and
    // the count stays at 3.
    ps.GetTextureSheet().SetSprite(5, Sprite::Create(tex));
    EXPECT_EQ(ps.GetTextureSheet().GetSpriteCount(), 3);
    EXPECT_TRUE(log.Contains("no slot 5"));
    ps.GetTextureSheet().Clear();
    ps.GetTextureSheet().SetSprite(0, Sprite::Create(tex));  // the end slot appends
    EXPECT_EQ(ps.GetTextureSheet().GetSpriteCount(), 1);
}

// Both particles are born at the origin by the point shape, then both objects move by 5. The local
// one stores an offset from its object, so it needs TransformPoint to give a world position; the
// other stores world coordinates directly.
TEST_F(ParticleSystemTest, LocalParticlesMoveWithTheObjectAndWorldParticlesStayBehind) {
    GameObject& g = GameObject::Create("Fx");
    auto& local = Make(g);
    local.shape = ParticleShape::Point;
    local.Emit(1);
    GameObject& h = GameObject::Create("Fx2");
    auto& world = Make(h);
    world.shape = ParticleShape::Point;
    world.simulationSpace = ParticleSimulationSpace::World;
    world.Emit(1);
    g.GetTransform().SetPosition({5, 0, 0});
    h.GetTransform().SetPosition({5, 0, 0});
    EXPECT_EQ(g.GetTransform().TransformPoint(local.GetParticles()[0].position), (Vector3{5, 0, 0}));
    EXPECT_EQ(world.GetParticles()[0].position, (Vector3{0, 0, 0}));
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST_F(ParticleSystemTest, PlayOnAwakeIsReadAtTheFirstUpdateSoBuildersCanTurnItOff) {
    auto& quiet = GameObject::Create("Quiet").AddComponent<ParticleSystem>();
    quiet.playOnAwake = false;  // set after the add, as builders do
    auto& loud = GameObject::Create("Loud").AddComponent<ParticleSystem>();
    Step(2);
    EXPECT_FALSE(quiet.IsPlaying());
    EXPECT_TRUE(loud.IsPlaying());
}

}  // namespace
}  // namespace engine
