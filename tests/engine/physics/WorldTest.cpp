// The world's stepping and bookkeeping, on the fake backend: fixed steps on scaled time, the sync back to
// Transforms, and what the backend is told as components come and go.
#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/FakeBackend.h"
#include "engine/physics/SphereCollider.h"

namespace engine::test {
namespace {

// The world takes ownership of the fake, so the fixture keeps no pointer of its own and asks the
// world for it each time. The base constructor already runs one frame on the fake.
struct FakeFixture : PhysicsFixture {
    FakeFixture() : PhysicsFixture(std::make_unique<FakeBackend>()) {}
    FakeBackend& Fake() { return *FakeBackend::Of(*physics); }
};

TEST(PhysicsWorld, StepsFixedSixtiethsOfScaledTimeWithCappedSubSteps) {
    struct Case {
        double frame;
        float timeScale;
        int steps;
    };
    // The steps follow the scaled frame time: 1/30 s gives two sixtieths, a time scale of 2
    // doubles one step to two, and 0 gives none. A frame of 0.3 s would need 18 steps but is
    // capped at 4.
    for (Case c : {Case{1 / 60.0, 1, 1}, Case{1 / 30.0, 1, 2}, Case{1 / 60.0, 0, 0}, Case{1 / 60.0, 2, 2},
                   Case{0.3, 1, 4}}) {
        SCOPED_TRACE(c.frame);
        FakeFixture f;
        f.clock.SetFrameDelta(c.frame);
        Time::SetTimeScale(c.timeScale);
        f.Step();
        f.Step();
        // The count covers the latest frame alone, so the first of the two frames does not add to
        // it.
        EXPECT_EQ(f.physics->GetLastStepCount(), c.steps);
        // The time scale is global and outlives the fixture, so it must go back to 1 for the next
        // case and for later tests. The check above is an EXPECT, which does not leave the
        // function when it fails, so this line is still reached.
        Time::SetTimeScale(1);
    }
}

TEST(PhysicsWorld, HalfStepFramesStepEveryOtherFrame) {
    FakeFixture f;
    f.clock.SetFrameDelta(1 / 120.0);
    f.Step();
    int total = 0;
    // Ten frames of 1/120 s make five sixtieths. A single frame is too short for a step, so the
    // unused time has to carry over to the next one, and the sum is checked because it does not
    // depend on which frames do the stepping.
    for (int i = 0; i < 10; ++i) {
        f.Step();
        total += f.physics->GetLastStepCount();
    }
    EXPECT_EQ(total, 5);
}

TEST(PhysicsWorld, MovedBodiesAreWrittenBackToTheirTransforms) {
    FakeFixture f;
    GameObject& g = f.Object({0, 10, 0});
    f.Step(2);
    const float y = g.GetTransform().GetPosition().y;
    EXPECT_LT(y, 10.0f);
    // The comparison is exact because the Transform should hold the very value the backend
    // reports, not one computed separately.
    EXPECT_EQ(f.Fake().GetPosition(PhysicsFixture::BodyOf(g).GetBodyId()).y, y);
}

TEST(PhysicsWorld, BodiesCarryTheirFlagsAndImpulsesAreRecorded) {
    FakeFixture f;
    GameObject& g = f.Object({0, 1, 0});
    Rigidbody& rb = PhysicsFixture::BodyOf(g);
    rb.SetMass(2);
    rb.SetDrag(3);
    rb.SetUseGravity(false);
    rb.SetFreezeRotation(true);
    rb.AddForce({1, 2, 3});
    rb.AddForce({0, 4, 0});
    rb.AddTorque({0, 5, 0});
    f.Step();
    const FakeBackend::Body* body = f.Fake().Find(rb);
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->def.mass, 2);
    EXPECT_EQ(body->def.drag, 3);
    EXPECT_FALSE(body->def.useGravity);
    EXPECT_TRUE(body->def.freezeRotation);
    // Impulses are kept one by one in call order and not summed, so a lost, merged or repeated
    // call would show here.
    EXPECT_EQ(body->impulses, (std::vector<Vector3>{{1, 2, 3}, {0, 4, 0}}));
    EXPECT_EQ(body->torqueImpulses, (std::vector<Vector3>{{0, 5, 0}}));
    EXPECT_EQ(body->contacts, BodyContacts::All);

    rb.SetIsKinematic(true);
    // The kinematic flag is set before this impulse, so it must be dropped and not queued: the
    // count stays at the two from before.
    rb.AddForce({9, 9, 9});
    EXPECT_TRUE(f.Fake().Find(rb)->def.isKinematic);
    EXPECT_EQ(f.Fake().Find(rb)->impulses.size(), 2u) << "a kinematic body takes no impulse";
}

TEST(PhysicsWorld, ContactsFollowTheCollidersAndTheKinematicFlag) {
    FakeFixture f;
    GameObject& g = f.Object({0, 1, 0});
    Rigidbody& rb = PhysicsFixture::BodyOf(g);
    Collider& collider = PhysicsFixture::ColliderOf(g);
    f.Step();
    struct Case {
        bool kinematic;
        bool colliderOn;
        BodyContacts contacts;
    };
    // With the collider on, contacts are All whether or not the body is kinematic. With it off, a
    // dynamic body keeps the board and a kinematic one keeps nothing. The last case repeats the
    // second after a kinematic spell, so the result may not depend on the path taken.
    for (Case c : {Case{false, true, BodyContacts::All}, Case{false, false, BodyContacts::BoardOnly},
                   Case{true, false, BodyContacts::None}, Case{true, true, BodyContacts::All},
                   Case{false, false, BodyContacts::BoardOnly}}) {
        rb.SetIsKinematic(c.kinematic);
        collider.SetEnabled(c.colliderOn);
        // The contacts are read after a frame, once both switches are set, so the state between
        // the two calls is not checked.
        f.Step();
        EXPECT_EQ(f.Fake().Find(rb)->contacts, c.contacts) << c.kinematic << c.colliderOn;
    }
}

TEST(PhysicsWorld, LeavingThePileWakesWhatRestsOnIt) {
    FakeFixture f;
    GameObject& support = f.Object({0, 0.25f, 0});
    GameObject& top = f.Object({0, 0.75f, 0});
    // Without gravity neither body starts to move by itself, so a wake seen later comes from what
    // is done to the support.
    for (GameObject* g : {&support, &top}) PhysicsFixture::BodyOf(*g).SetUseGravity(false);
    f.Step();
    // Both ids are taken while the bodies exist, because a deactivated object's Rigidbody reports
    // id 0 and the old id is needed to show that its body is gone.
    const BodyId topId = PhysicsFixture::BodyOf(top).GetBodyId();
    const BodyId supportId = PhysicsFixture::BodyOf(support).GetBodyId();
    struct Way {
        const char* name;
        void (*leave)(GameObject&);
        void (*back)(GameObject&);
    };
    // The lambdas capture nothing, which lets them convert to the plain function pointers in Way.
    // Each entry pairs a way of leaving with its undo, so the next one starts with the support
    // back in place.
    const Way ways[] = {
        {"collider off", [](GameObject& g) { PhysicsFixture::ColliderOf(g).SetEnabled(false); },
         [](GameObject& g) { PhysicsFixture::ColliderOf(g).SetEnabled(true); }},
        {"kinematic", [](GameObject& g) { PhysicsFixture::BodyOf(g).SetIsKinematic(true); },
         [](GameObject& g) { PhysicsFixture::BodyOf(g).SetIsKinematic(false); }},
        {"moved",
         [](GameObject& g) {
             PhysicsFixture::BodyOf(g).MovePosition({0, 0.25f, 3});
         },
         [](GameObject& g) {
             PhysicsFixture::BodyOf(g).MovePosition({0, 0.25f, 0});
         }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        // Sleep is forced by hand for each way, since the previous one has woken the top object.
        f.Fake().SetSleeping(topId, true);
        way.leave(support);
        f.Step();
        EXPECT_FALSE(f.Fake().IsSleeping(topId));
        way.back(support);
        f.Step();
    }
    // Deactivated: the body leaves the backend altogether.
    f.Fake().SetSleeping(topId, true);
    support.SetActive(false);
    // No frame runs after the deactivation, so the sleeper has to be woken as the body is removed
    // and not at the next step.
    EXPECT_FALSE(f.Fake().IsSleeping(topId));
    EXPECT_EQ(f.Fake().Find(supportId), nullptr);
    EXPECT_EQ(PhysicsFixture::BodyOf(support).GetBodyId(), 0u);
}

TEST(PhysicsWorld, ReactivatedBodyReturnsAtRestWhereItsTransformIs) {
    FakeFixture f;
    GameObject& g = f.Object({0, 5, 0});
    // Ten frames of falling give the old body some speed, which must not survive into the new one.
    f.Step(10);
    g.SetActive(false);
    // The object is moved while it has no body, so the new body can take this place just from the
    // Transform.
    g.GetTransform().SetPosition({2, 3, 4});
    g.SetActive(true);
    Rigidbody& rb = PhysicsFixture::BodyOf(g);
    ASSERT_NE(rb.GetBodyId(), 0u);
    EXPECT_EQ(rb.GetVelocity(), Vector3::Zero());
    EXPECT_EQ(f.Fake().GetPosition(rb.GetBodyId()), (Vector3{2, 3, 4}));
}

TEST(PhysicsWorld, ColliderWithoutRigidbodyIsStaticAndJoinsABodyAddedLater) {
    FakeFixture f;
    GameObject& g = GameObject::Create("Loose");
    g.AddComponent<SphereCollider>();
    ASSERT_TRUE(f.physics->Raycast(Ray({0, 5, 0}, Vector3::Down())).has_value());
    EXPECT_EQ(f.physics->Raycast(Ray({0, 5, 0}, Vector3::Down()))->rigidbody, nullptr);
    // The collider was static until now. Adding the Rigidbody must move its shape over to the new
    // body at once, as the next ray is cast without a frame in between.
    Rigidbody& rb = g.AddComponent<Rigidbody>();
    std::optional<RaycastHit> hit = f.physics->Raycast(Ray({0, 5, 0}, Vector3::Down()));
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->rigidbody, &rb);
}

TEST(PhysicsWorld, ClonedObjectGetsItsOwnBodyWithTheSameSettings) {
    FakeFixture f;
    GameObject& g = f.Object({0, 1, 0});
    PhysicsFixture::BodyOf(g).SetMass(3);
    PhysicsFixture::BodyOf(g).SetUseGravity(false);
    GameObject& copy = Instantiate(g);
    Rigidbody& rb = PhysicsFixture::BodyOf(copy);
    // The clone has a body of its own as soon as Instantiate returns, and its mass and gravity
    // flag are in the backend by then. Its contacts are checked after a frame.
    ASSERT_NE(rb.GetBodyId(), 0u);
    EXPECT_NE(rb.GetBodyId(), PhysicsFixture::BodyOf(g).GetBodyId());
    EXPECT_EQ(f.Fake().Find(rb)->def.mass, 3);
    EXPECT_FALSE(f.Fake().Find(rb)->def.useGravity);
    f.Step();
    EXPECT_EQ(f.Fake().Find(rb)->contacts, BodyContacts::All);
}

TEST(PhysicsWorld, DestroyedObjectLeavesTheBackend) {
    FakeFixture f;
    GameObject& g = f.Object({0, 1, 0});
    const BodyId id = PhysicsFixture::BodyOf(g).GetBodyId();
    Destroy(g);
    // The removal is checked after a frame has run, not straight after Destroy.
    f.Step();
    EXPECT_EQ(f.Fake().Find(id), nullptr);
    EXPECT_FALSE(f.physics->Raycast(Ray({0, 5, 0}, Vector3::Down())).has_value());
}

TEST(MeshCollider, FewerThanFourPointsGiveNoShapeAndALogLine) {
    FakeFixture f;
    // The capture has to exist before the object is built, or a line logged while the points are
    // set would be missed.
    LogCapture log;
    GameObject& g = f.Object({0, 1, 0}, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    f.Step();
    // The Rigidbody still gets its body, but with no shape to collide with its contacts stay None
    // although the collider is on. Three points span at most a flat triangle, which has no volume
    // for a hull.
    EXPECT_EQ(f.Fake().Find(PhysicsFixture::BodyOf(g))->contacts, BodyContacts::None);
    EXPECT_TRUE(log.Contains("at least 4"));
}

}  // namespace
}  // namespace engine::test
