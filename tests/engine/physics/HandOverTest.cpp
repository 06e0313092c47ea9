// The hand-over rules between the pile, the slot bar's tweens and the undo toss, on real Bullet.
#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "engine/physics/SphereCollider.h"

namespace engine::test {
namespace {

// The slab's top is at 0.5 + 0.1 = 0.6, so a 0.5 cube caught by it would rest near 0.85. On the
// floor the cube's centre settles at 0.25, and the bound of 0.3 tells the two apart.
TEST(HandOver, KinematicWithColliderOffTakesNoContactsAndFollowsItsTransform) {
    PhysicsFixture f;
    f.Board();
    GameObject& flying = f.Object({0, 0.5f, 0}, BoxPoints({1.0f, 0.2f, 1.0f}));
    PhysicsFixture::BodyOf(flying).SetIsKinematic(true);
    PhysicsFixture::ColliderOf(flying).SetEnabled(false);
    GameObject& dropped = f.Object({0, 1.5f, 0});
    f.StepSeconds(1.0f);
    EXPECT_LT(dropped.GetTransform().GetPosition().y, 0.3f) << "fell through the flying object to the floor";

    flying.GetTransform().SetPosition({1, 2, -1});
    f.Step(10);
    EXPECT_EQ(flying.GetTransform().GetPosition(), (Vector3{1, 2, -1}));
    // The ray goes down through (1, 2, -1), where the object now is, so a collider that still
    // answered would be hit before the floor.
    std::optional<RaycastHit> hit = f.physics->Raycast(Ray({1, 5, -1}, Vector3::Down()));
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->gameObject->GetName(), "Floor") << "the pick passes through it";
}

TEST(HandOver, AShapeChangedWhileFlyingIsTheOneTheBodyLandsWith) {
    // A flying object touches nothing, so its shape is built only once it touches again.
    for (bool colliderFirst : {false, true}) {
        SCOPED_TRACE(colliderFirst);
        PhysicsFixture f;
        f.Board();
        GameObject& g = f.Object({0, 1.5f, 0});
        Rigidbody& rb = PhysicsFixture::BodyOf(g);
        rb.SetIsKinematic(true);
        PhysicsFixture::ColliderOf(g).SetEnabled(false);
        for (int frame = 1; frame <= 10; ++frame) {
            // The scale grows from 1.1 to 2.0 over the ten frames, so the last size is set while
            // the body still has no contacts. The 0.5 box ends 1.0 wide, with its centre 0.5 above
            // the floor.
            g.GetTransform().SetLocalScale(Vector3::One() * (1.0f + 0.1f * static_cast<float>(frame)));
            f.Step();
        }
        if (colliderFirst) PhysicsFixture::ColliderOf(g).SetEnabled(true);
        rb.SetIsKinematic(false);
        if (!colliderFirst) PhysicsFixture::ColliderOf(g).SetEnabled(true);
        f.StepSeconds(2.0f);
        EXPECT_NEAR(g.GetTransform().GetPosition().y, 0.5f, 0.01f)
            << "a box of 0.5 scaled twice rests at 0.5";
        // x = 0.45 lies inside the scaled half width of 0.5 but outside the unscaled 0.25. With a
        // stale shape the ray would miss the object and reach the floor.
        std::optional<RaycastHit> hit = f.physics->Raycast(Ray({0.45f, 5, 0}, Vector3::Down()));
        ASSERT_TRUE(hit.has_value());
        EXPECT_EQ(hit->gameObject, &g.GetTransform().GetChild(0).GetGameObject());
    }
}

TEST(HandOver, DynamicWithColliderOffFallsOntoTheBoardThroughThePile) {
    PhysicsFixture f;
    f.Board();
    // The slab fills y from 0 to 0.5 right under the tossed cube. A cube that touched it would
    // rest at 0.75, while one that meets just the board comes down to 0.25.
    GameObject& slab = f.Object({0, 0.25f, 0}, BoxPoints({2.0f, 0.5f, 2.0f}), "Slab");
    GameObject& tossed = f.Object({0, 2.0f, 0});
    PhysicsFixture::ColliderOf(tossed).SetEnabled(false);
    PhysicsFixture::BodyOf(tossed).SetDrag(0.5f);
    f.StepSeconds(2.0f);
    const Vector3 p = tossed.GetTransform().GetPosition();
    EXPECT_NEAR(p.y, 0.25f, 0.05f)
        << "rests on the floor, inside the slab, not on it and not below the floor";
    EXPECT_GT(slab.GetTransform().GetPosition().y, 0.2f) << "the slab was not knocked about";

    // Thrown at a wall, it stays inside the board.
    PhysicsFixture::BodyOf(tossed).AddForce({12, 0, 0});
    f.StepSeconds(2.0f);
    EXPECT_LT(tossed.GetTransform().GetPosition().x, 2.3f);
}

TEST(HandOver, KinematicToDynamicTakesThePoseFromTheTransformAndStartsAtRest) {
    PhysicsFixture f;
    f.Board();
    GameObject& g = f.Object({0, 3, 0});
    Rigidbody& rb = PhysicsFixture::BodyOf(g);
    f.StepSeconds(0.3f);
    // The body has to be falling before the hand-over, or the zero velocity checked below would
    // prove nothing.
    ASSERT_LT(rb.GetVelocity().y, -1.0f);
    rb.SetIsKinematic(true);
    // While the body is kinematic the Transform leads, so this pose must reach the body and not be
    // overwritten by the place it had fallen to.
    g.GetTransform().SetPositionAndRotation({1, 1.5f, 1}, Quaternion::Euler(0, 90, 0));
    f.Step(2);
    rb.SetIsKinematic(false);
    // Both velocities are read before another frame runs, so the switch to dynamic itself has to
    // clear the old fall.
    EXPECT_EQ(rb.GetVelocity(), Vector3::Zero());
    EXPECT_EQ(rb.GetAngularVelocity(), Vector3::Zero());
    f.Step();
    const Vector3 p = g.GetTransform().GetPosition();
    EXPECT_NEAR(p.x, 1, 1e-4f);
    EXPECT_NEAR(p.z, 1, 1e-4f);
    EXPECT_NEAR(p.y, 1.5f, 0.01f) << "one step of free fall from the Transform's pose";
}

TEST(HandOver, ImpulseAndTorqueWakeASleepingBody) {
    PhysicsFixture f;
    f.Board();
    // A 0.5 cube centred at 0.25 starts out touching the floor, so it has two seconds to fall
    // asleep without a drop first.
    GameObject& g = f.Object({0, 0.25f, 0});
    Rigidbody& rb = PhysicsFixture::BodyOf(g);
    f.StepSeconds(2.0f);
    ASSERT_TRUE(rb.IsSleeping());
    rb.AddForce({0, 3, 0});
    // The wake has to show at once, without a step, because a body left asleep would not be moved
    // by the impulse.
    EXPECT_FALSE(rb.IsSleeping());
    f.Step(10);
    EXPECT_GT(g.GetTransform().GetPosition().y, 0.4f);

    // The cube must land and fall asleep again, or the torque would act on a body that the first
    // impulse had already woken.
    f.StepSeconds(3.0f);
    ASSERT_TRUE(rb.IsSleeping());
    rb.AddTorque({0, 5, 0});
    EXPECT_FALSE(rb.IsSleeping());
    f.Step();
    EXPECT_GT(std::fabs(rb.GetAngularVelocity().y), 1.0f);
}

// There is no board and gravity stays on, so the exact comparison at the end rules out falling as
// well as any trace of the impulse.
TEST(HandOver, ImpulseOnAKinematicBodyIsIgnored) {
    PhysicsFixture f;
    GameObject& g = f.Object({0, 1, 0});
    Rigidbody& rb = PhysicsFixture::BodyOf(g);
    rb.SetIsKinematic(true);
    rb.AddForce({0, 50, 0});
    f.Step(10);
    EXPECT_EQ(g.GetTransform().GetPosition(), (Vector3{0, 1, 0}));
}

// Nothing lies beneath the object, so any gravity left would carry it down freely. A dot product
// above 0.9999 allows a turn of about 1.6 degrees, which the torque would soon exceed if the
// rotation were not frozen.
TEST(HandOver, GravityOffAndFrozenRotationHangAndHoldTheTurn) {
    PhysicsFixture f;
    GameObject& g = f.Object({0, 1, 0});
    Rigidbody& rb = PhysicsFixture::BodyOf(g);
    rb.SetUseGravity(false);
    rb.SetFreezeRotation(true);
    rb.AddTorque({3, 3, 0});
    f.StepSeconds(1.0f);
    EXPECT_NEAR(g.GetTransform().GetPosition().y, 1.0f, 1e-4f);
    EXPECT_GT(Quaternion::Dot(g.GetTransform().GetRotation(), Quaternion::Identity()), 0.9999f);
}

// Body a is the control without added drag: it keeps its speed of 4, so the loss in b comes from
// the drag. They start 5 apart in z and move along x, so they do not meet.
TEST(HandOver, DragSlowsATossedBody) {
    PhysicsFixture f;
    GameObject& a = f.Object({0, 1, 0});
    GameObject& b = f.Object({0, 1, 5});
    for (GameObject* g : {&a, &b}) PhysicsFixture::BodyOf(*g).SetUseGravity(false);
    PhysicsFixture::BodyOf(b).SetDrag(2.0f);
    PhysicsFixture::BodyOf(a).AddForce({4, 0, 0});
    PhysicsFixture::BodyOf(b).AddForce({4, 0, 0});
    f.StepSeconds(1.0f);
    EXPECT_NEAR(PhysicsFixture::BodyOf(a).GetVelocity().x, 4.0f, 1e-3f);
    // 60 steps of 1 / (1 + 2 / 60): about e^-2 of the speed is left.
    EXPECT_NEAR(PhysicsFixture::BodyOf(b).GetVelocity().x,
                4.0f * std::pow(1.0f / (1.0f + 2.0f / 60.0f), 60.0f), 0.05f);
}

TEST(HandOver, MassDividesTheImpulse) {
    PhysicsFixture f;
    GameObject& g = f.Object({0, 1, 0});
    Rigidbody& rb = PhysicsFixture::BodyOf(g);
    rb.SetUseGravity(false);
    rb.SetMass(2.0f);
    rb.AddForce({0, 0, 3});
    // The velocity changes with the call and needs no step: an impulse of 3 on a mass of 2 gives
    // 1.5.
    EXPECT_NEAR(rb.GetVelocity().z, 1.5f, 1e-4f);
}

TEST(HandOver, RescuePutsAnEscapedObjectBackIntoTheSpawnBox) {
    PhysicsFixture f;
    f.Board();
    BoardRescueDef rescue;
    f.physics->SetRescue(rescue);
    GameObject& below = f.Object({0, -3, 0}, BoxPoints({0.5f, 0.5f, 0.5f}), "Below");
    GameObject& outside = f.Object({6, 0.3f, 0}, BoxPoints({0.5f, 0.5f, 0.5f}), "Outside");
    GameObject& flying = f.Object({6, 0.3f, 2}, BoxPoints({0.5f, 0.5f, 0.5f}), "InTheBar");
    // With gravity on, this object would drop past the floor's level beyond the walls, and the
    // rule for objects below the floor could fetch it before the slower rule for those outside.
    PhysicsFixture::BodyOf(outside).SetUseGravity(false);
    PhysicsFixture::BodyOf(flying).SetIsKinematic(true);
    // The bounds come from the same definition the world was given, so the test follows its
    // defaults. The upper y bound alone has 0.05 of slack.
    auto inSpawn = [&](const Vector3& p) {
        return p.x >= rescue.spawnMin.x && p.x <= rescue.spawnMax.x && p.y >= rescue.spawnMin.y &&
               p.y <= rescue.spawnMax.y + 0.05f && p.z >= rescue.spawnMin.z && p.z <= rescue.spawnMax.z;
    };
    f.Step();
    EXPECT_TRUE(inSpawn(below.GetTransform().GetPosition())) << "under the floor: at once";
    // Being moved is not enough: the speed gained while falling must be cleared too, or the object
    // would come back already plunging.
    EXPECT_EQ(PhysicsFixture::BodyOf(below).GetVelocity().y, 0.0f);
    EXPECT_FALSE(inSpawn(outside.GetTransform().GetPosition())) << "outside the walls: only after a while";
    f.StepSeconds(0.5f);
    EXPECT_TRUE(inSpawn(outside.GetTransform().GetPosition()));
    EXPECT_EQ(flying.GetTransform().GetPosition(), (Vector3{6, 0.3f, 2}))
        << "a kinematic object is the bar's";
}

TEST(HandOver, ColliderOnAChildFollowsThatChildsOffsetAndTheBodysScale) {
    PhysicsFixture f;
    // The board also gives the ray at x = 0 something to hit. Without it hitAt(0) would be empty,
    // and reading its rigidbody would be undefined behaviour.
    f.Board();
    GameObject& root = GameObject::Create("Offset");
    root.GetTransform().SetPosition({0, 2, 0});
    root.AddComponent<Rigidbody>().SetUseGravity(false);
    GameObject& child = GameObject::Create("body", &root.GetTransform());
    child.GetTransform().SetLocalPosition({1, 0, 0});
    child.AddComponent<SphereCollider>().SetRadius(0.25f);
    auto hitAt = [&](float x) { return f.physics->Raycast(Ray({x, 10, 0}, Vector3::Down())); };
    // No frame has run since the collider was added, so the query itself has to see new shapes.
    ASSERT_TRUE(hitAt(1).has_value());
    EXPECT_EQ(hitAt(1)->gameObject, &child);
    EXPECT_NEAR(hitAt(1)->point.y, 2.25f, 1e-3f);
    EXPECT_EQ(hitAt(0)->rigidbody, nullptr) << "the root itself has no collider: the ray reaches the floor";

    // Scaling the root by 2 moves the child from x = 1 to x = 2 and grows its radius from 0.25 to
    // 0.5, so the top of the sphere goes from 2.25 to 2.5.
    root.GetTransform().SetLocalScale({2, 2, 2});
    f.Step();
    ASSERT_TRUE(hitAt(2).has_value());
    EXPECT_EQ(hitAt(2)->gameObject, &child);
    EXPECT_NEAR(hitAt(2)->point.y, 2.5f, 0.01f);  // Bullet casts rays at convex shapes to about 1 %
}

}  // namespace
}  // namespace engine::test
