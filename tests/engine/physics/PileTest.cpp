// The pile on real Bullet: a level's spawn settles calmly inside the board, an undo toss lands back on it,
// and taking a support away lets what rested on it fall.
#include <gtest/gtest.h>

#include "PhysicsFixture.h"

namespace engine::test {
namespace {

constexpr Vector3 SpawnMin{-2.3f, 0.5f, -2.9f};
constexpr Vector3 SpawnMax{2.3f, 1.3f, 2.9f};

bool InsideBoard(const Vector3& p) {
    return p.y > 0.0f && p.x > -2.3f && p.x < 2.3f && p.z > -2.9f && p.z < 2.9f;
}

// Spawns count objects as a level does: random points of the spawn box, random rotations, hanging without
// gravity and with rotation frozen until play starts, then all switched on at once.
std::vector<GameObject*> SpawnPile(PhysicsFixture& f, int count) {
    Random::Seed(8);
    std::vector<GameObject*> pile;
    for (int i = 0; i < count; ++i) {
        const Vector3 p{Random::Range(SpawnMin.x, SpawnMax.x), Random::Range(SpawnMin.y, SpawnMax.y),
                        Random::Range(SpawnMin.z, SpawnMax.z)};
        std::vector<Vector3> points =
            i % 3 == 0 ? CylinderPoints(0.3f, 0.35f) : BoxPoints({0.55f, 0.4f, 0.45f});
        GameObject& g = f.Object(p, points);
        g.GetTransform().SetRotation(Quaternion::Euler(
            Random::Range(0.0f, 360.0f), Random::Range(0.0f, 360.0f), Random::Range(0.0f, 360.0f)));
        Rigidbody& rb = PhysicsFixture::BodyOf(g);
        rb.SetUseGravity(false);
        rb.SetFreezeRotation(true);
        pile.push_back(&g);
    }
    f.Step();
    for (GameObject* g : pile) {
        Rigidbody& rb = PhysicsFixture::BodyOf(*g);
        rb.SetUseGravity(true);
        rb.SetFreezeRotation(false);
    }
    return pile;
}

TEST(Pile, HundredFiftyOverlappingObjectsSettleInsideTheBoardWithinFiveSeconds) {
    PhysicsFixture f;
    f.Board();
    std::vector<GameObject*> pile = SpawnPile(f, 150);
    f.StepSeconds(5.0f);
    int outside = 0;
    float fastest = 0;
    for (GameObject* g : pile) {
        if (!InsideBoard(g->GetTransform().GetPosition())) ++outside;
        fastest = std::max(fastest, PhysicsFixture::BodyOf(*g).GetVelocity().Magnitude());
    }
    int asleep = 0;
    for (GameObject* g : pile) asleep += PhysicsFixture::BodyOf(*g).IsSleeping();
    EXPECT_EQ(outside, 0);
    EXPECT_GT(asleep, 140) << "a settled pile sleeps, or every later step pays for it";
    EXPECT_LT(fastest, 0.2f) << "the pile is still moving after 5 s";
}

TEST(Pile, SpawnWithHeavyOverlapDoesNotExplode) {
    // Split impulse resolves overlap by position: no object may be flung upward while the pile comes apart.
    PhysicsFixture f;
    f.Board();
    std::vector<GameObject*> pile = SpawnPile(f, 150);
    float highest = 0;
    for (int frame = 0; frame < 60; ++frame) {
        f.Step();
        for (GameObject* g : pile) highest = std::max(highest, g->GetTransform().GetPosition().y);
    }
    EXPECT_LT(highest, SpawnMax.y + 0.6f);
}

// The undo: the object leaves its slot kinematic with its collider off, turns dynamic, takes an impulse of a
// force over one 0.02 s step and a torque of 5 about up, and gets its collider back 600 ms later.
struct TossCase {
    Vector3 force;
    Vector3 start;
};

class UndoToss : public ::testing::TestWithParam<TossCase> {};

TEST_P(UndoToss, ComesDownInsideTheBoxWithinOneAndAHalfSeconds) {
    PhysicsFixture f;
    f.Board();
    SpawnPile(f, 60);
    f.StepSeconds(2.0f);
    GameObject& g = f.Object(GetParam().start);
    Rigidbody& rb = PhysicsFixture::BodyOf(g);
    Collider& collider = PhysicsFixture::ColliderOf(g);
    rb.SetIsKinematic(true);
    collider.SetEnabled(false);
    f.Step(3);
    ASSERT_NEAR(g.GetTransform().GetPosition().y, GetParam().start.y, 1e-4f)
        << "kinematic: the Transform holds it";

    rb.SetIsKinematic(false);
    rb.AddForce(GetParam().force * 0.02f, ForceMode::Impulse);
    rb.AddTorque(Vector3::Up() * 5.0f, ForceMode::Impulse);
    f.StepSeconds(0.6f);
    collider.SetEnabled(true);
    f.StepSeconds(0.9f);
    const Vector3 p = g.GetTransform().GetPosition();
    EXPECT_TRUE(InsideBoard(p)) << p.x << ", " << p.y << ", " << p.z;
    EXPECT_LT(p.y, 1.5f) << "still in the air";
    EXPECT_LT(rb.GetVelocity().y, 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Pile, UndoToss,
                         ::testing::Values(TossCase{{0, 80, 100}, {0, 0.6f, -2.6f}},
                                           TossCase{{59, 99, 109}, {0, 0.6f, -2.6f}},
                                           TossCase{{59, 99, 109}, {1.8f, 0.6f, -2.6f}},
                                           TossCase{{30, 90, 105}, {-1.8f, 0.8f, -2.2f}}));

TEST(Pile, ObjectsRestOnTheirSurfaceNeitherFloatingNorSunk) {
    // Bullet pads a hull by its margin; the collider must come out on the mesh, including round hulls whose
    // poles join many faces. A floating object hovers a margin (2 cm) high.
    std::vector<Vector3> sphere{{0, 0.3f, 0}, {0, -0.3f, 0}};
    for (int r = 1; r < 12; ++r)
        for (int s = 0; s < 16; ++s) {
            const float theta = 3.14159265f * static_cast<float>(r) / 12.0f;
            const float phi = 6.2831853f * static_cast<float>(s) / 16.0f;
            sphere.push_back({0.3f * std::sin(theta) * std::cos(phi), 0.3f * std::cos(theta),
                              0.3f * std::sin(theta) * std::sin(phi)});
        }
    struct Case {
        std::vector<Vector3> points;
        float low, high;  // the resting height of the centre
    } cases[] = {
        {BoxPoints({0.5f, 0.5f, 0.5f}), 0.245f, 0.255f},
        {CylinderPoints(0.3f, 0.35f), 0.17f, 0.18f},
        {sphere, 0.28f, 0.305f},
    };
    for (const Case& c : cases) {
        PhysicsFixture f;
        f.Board();
        GameObject& g = f.Object({0.2f, 0.5f, 0.1f}, c.points);
        f.StepSeconds(3.0f);
        const float y = g.GetTransform().GetPosition().y;
        EXPECT_GE(y, c.low);
        EXPECT_LE(y, c.high);
    }
}

TEST(Pile, RemovingTheSupportLetsWhatRestedOnItFall) {
    // Each way a body leaves the pile: collider off, object deactivated, made kinematic and moved away.
    for (int way = 0; way < 3; ++way) {
        SCOPED_TRACE(way);
        PhysicsFixture f;
        f.Board();
        GameObject& support = f.Object({0, 0.25f, 0}, BoxPoints({1.0f, 0.5f, 1.0f}), "Support");
        GameObject& top = f.Object({0, 0.75f, 0}, BoxPoints({0.5f, 0.5f, 0.5f}), "Top");
        f.StepSeconds(3.0f);
        ASSERT_TRUE(PhysicsFixture::BodyOf(top).IsSleeping())
            << "the stack must be asleep for this to prove anything";
        const float restingY = top.GetTransform().GetPosition().y;
        ASSERT_GT(restingY, 0.6f);

        if (way == 0) PhysicsFixture::ColliderOf(support).SetEnabled(false);
        if (way == 1) support.SetActive(false);
        if (way == 2) {
            PhysicsFixture::BodyOf(support).SetIsKinematic(true);
            support.GetTransform().SetPosition({0, 0.25f, 10.0f});
        }
        f.StepSeconds(1.0f);
        EXPECT_LT(top.GetTransform().GetPosition().y, 0.35f);
    }
}

TEST(Pile, TakingOneObjectWakesItsNeighboursOnlyAndThePileSleepsAgain) {
    // Bullet wakes a whole island, and a settled pile is one: a player tapping every half second kept all of
    // it simulated. Only what the leaving object disturbs may wake, and it must fall asleep again.
    PhysicsFixture f;
    f.Board();
    std::vector<GameObject*> pile = SpawnPile(f, 150);
    f.StepSeconds(5.0f);
    auto awake = [&] {
        int n = 0;
        for (GameObject* g : pile)
            if (g->IsActiveInHierarchy()) n += !PhysicsFixture::BodyOf(*g).IsSleeping();
        return n;
    };
    ASSERT_EQ(awake(), 0);
    for (int tap = 0; tap < 5; ++tap) {
        SCOPED_TRACE(tap);
        pile[static_cast<std::size_t>(tap * 29)]->SetActive(false);
        int most = 0;
        for (int frame = 0; frame < 30; ++frame) {
            f.Step();
            most = std::max(most, awake());
        }
        EXPECT_LT(most, 40) << "one object of 150 left";
    }
    f.StepSeconds(2.0f);
    EXPECT_EQ(awake(), 0);
}

TEST(Pile, AFallingObjectWakesTheSleeperItLandsOn) {
    // A sleeper is held fixed; one left so under a falling object would be a floor it bounces off.
    PhysicsFixture f;
    f.Board();
    GameObject& lower = f.Object({0, 0.25f, 0});
    f.StepSeconds(2.0f);
    Rigidbody& rb = PhysicsFixture::BodyOf(lower);
    ASSERT_TRUE(rb.IsSleeping());
    GameObject& falling = f.Object({0.3f, 1.5f, 0}, BoxPoints({0.5f, 0.5f, 0.5f}), "Falling");
    bool woke = false;
    for (int frame = 0; frame < 60; ++frame) {
        f.Step();
        woke = woke || !rb.IsSleeping();
    }
    EXPECT_TRUE(woke);
    f.StepSeconds(2.0f);
    EXPECT_TRUE(rb.IsSleeping()) << "and it sleeps again once both are still";
    EXPECT_GT(falling.GetTransform().GetPosition().y, 0.2f);
}

}  // namespace
}  // namespace engine::test
