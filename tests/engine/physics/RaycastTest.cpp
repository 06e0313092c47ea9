// Picks: the closest collider that is on, with the object it belongs to.
#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "engine/physics/CompoundCollider.h"

namespace engine::test {
namespace {

// The ray runs 0.1 off the centre in x and z, well within the 0.25 half width of the cubes these
// tests put at the origin.
const Ray FromAbove{{0.1f, 10, 0.1f}, Vector3::Down()};

TEST(Raycast, ReturnsTheUpperOfTwoStackedObjects) {
    PhysicsFixture f;
    f.Board();
    GameObject& lower = f.Object({0, 0.25f, 0}, BoxPoints({0.5f, 0.5f, 0.5f}), "Lower");
    GameObject& upper = f.Object({0, 0.75f, 0}, BoxPoints({0.5f, 0.5f, 0.5f}), "Upper");
    f.StepSeconds(1.0f);
    std::optional<RaycastHit> hit = f.physics->Raycast(FromAbove);
    ASSERT_TRUE(hit.has_value());
    // The hit names two objects: the Rigidbody sits on the root, while the game object is the
    // child that carries the collider.
    EXPECT_EQ(hit->rigidbody, &PhysicsFixture::BodyOf(upper));
    EXPECT_EQ(hit->gameObject->GetName(), "body");
    EXPECT_EQ(hit->gameObject->GetParent(), &upper);
    // The upper cube is centred at 0.75 and reaches to 1.0, so a ray from y = 10 travels 9. The
    // tolerance of 0.05 covers the settling of the stack.
    EXPECT_NEAR(hit->point.y, 1.0f, 0.05f);
    EXPECT_NEAR(hit->distance, 9.0f, 0.05f);
    EXPECT_GT(hit->normal.y, 0.9f);

    // Kinematic counts too.
    PhysicsFixture::BodyOf(upper).SetIsKinematic(true);
    EXPECT_EQ(f.physics->Raycast(FromAbove)->rigidbody, &PhysicsFixture::BodyOf(upper));
    (void)lower;
}

// The lower cube is hidden under the upper one, so getting it back shows that the upper one was
// skipped and not that the whole query failed.
TEST(Raycast, NeverReturnsAColliderThatIsOff) {
    // Each way a collider is off, kinematic or dynamic: the pick goes through to the object beneath, at once.
    for (int way = 0; way < 4; ++way) {
        SCOPED_TRACE(way);
        PhysicsFixture f;
        f.Board();
        GameObject& lower = f.Object({0, 0.25f, 0}, BoxPoints({0.5f, 0.5f, 0.5f}), "Lower");
        GameObject& upper = f.Object({0, 0.75f, 0}, BoxPoints({0.5f, 0.5f, 0.5f}), "Upper");
        f.StepSeconds(1.0f);
        Collider& collider = PhysicsFixture::ColliderOf(upper);
        if (way == 0) collider.SetEnabled(false);
        // This turns off just the child with the collider, and the root keeps its active
        // Rigidbody. The next way turns off the root, and the body with it.
        if (way == 1) collider.GetGameObject().SetActive(false);
        if (way == 2) upper.SetActive(false);
        if (way == 3) {
            PhysicsFixture::BodyOf(upper).SetIsKinematic(true);
            collider.SetEnabled(false);
        }
        // No frame runs between the change and the query, so a collider that is switched off must
        // vanish from picks before the next step.
        std::optional<RaycastHit> hit = f.physics->Raycast(FromAbove);
        ASSERT_TRUE(hit.has_value());
        EXPECT_EQ(hit->rigidbody, &PhysicsFixture::BodyOf(lower));
    }
}

TEST(Raycast, AColliderTurnedBackOnIsPickedAgain) {
    PhysicsFixture f;
    GameObject& g = f.Object({0, 1, 0});
    PhysicsFixture::BodyOf(g).SetUseGravity(false);
    Collider& collider = PhysicsFixture::ColliderOf(g);
    collider.SetEnabled(false);
    // With no board in this scene an empty result is the right answer. A floor would give a hit
    // here whatever the collider's state.
    EXPECT_FALSE(f.physics->Raycast(FromAbove).has_value());
    collider.SetEnabled(true);
    ASSERT_TRUE(f.physics->Raycast(FromAbove).has_value());
    EXPECT_EQ(f.physics->Raycast(FromAbove)->collider, &collider);
}

TEST(Raycast, HitsTheStaticBoardAndMissesBeyondTheDistance) {
    PhysicsFixture f;
    GameObject& board = f.Board();
    std::optional<RaycastHit> hit = f.physics->Raycast(FromAbove);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->rigidbody, nullptr);
    EXPECT_EQ(hit->gameObject->GetName(), "Floor");
    EXPECT_EQ(hit->gameObject->GetParent(), &board);
    EXPECT_NEAR(hit->point.y, 0.0f, 1e-3f);
    // The floor is 10 below the origin of the ray, so a reach of 9.5 ends half a unit above it.
    EXPECT_FALSE(f.physics->Raycast(FromAbove, 9.5f).has_value());
    EXPECT_FALSE(f.physics->Raycast(Ray({0, 10, 0}, Vector3::Up())).has_value());
}

TEST(Raycast, PicksTheColliderOfTheCompoundPieceItHits) {
    PhysicsFixture f;
    GameObject& root = GameObject::Create("Pair");
    root.GetTransform().SetPosition({0, 1, 0});
    root.AddComponent<Rigidbody>().SetUseGravity(false);
    GameObject& left = GameObject::Create("Left", &root.GetTransform());
    left.GetTransform().SetLocalPosition({-1, 0, 0});
    left.AddComponent<BoxCollider>();
    GameObject& right = GameObject::Create("Right", &root.GetTransform());
    auto& compound = right.AddComponent<CompoundCollider>();
    // Right sits at the root's origin, so the centres of these shapes are also their offsets from
    // the root: the sphere is at x = 1 and the box at x = 2. Both must report Right, although they
    // are separate pieces.
    compound.AddShape({.kind = ColliderShape::Kind::Sphere, .center = {1, 0, 0}, .radius = 0.3f});
    compound.AddShape({.kind = ColliderShape::Kind::Box, .center = {2, 0, 0}, .size = {0.5f, 0.5f, 0.5f}});
    for (float x : {-1.0f, 1.0f, 2.0f}) {
        SCOPED_TRACE(x);
        std::optional<RaycastHit> hit = f.physics->Raycast(Ray({x, 5, 0}, Vector3::Down()));
        ASSERT_TRUE(hit.has_value());
        EXPECT_EQ(hit->gameObject, x < 0 ? &left : &right);
        EXPECT_EQ(hit->rigidbody, root.GetComponent<Rigidbody>());
    }
    // The sphere starts at x = 0.7, so x = 0 is empty space between Left and Right. It still lies
    // within the overall extent of the body, which means the shapes have to be tested and not just
    // their common bounds.
    EXPECT_FALSE(f.physics->Raycast(Ray({0, 5, 0}, Vector3::Down())).has_value())
        << "a gap between the pieces";
}

}  // namespace
}  // namespace engine::test
