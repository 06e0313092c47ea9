/*
 * Checks how a transform turns local into world values and back, and how parenting, sibling order
 * and path lookup behave. Tests build small hierarchies on a shared scene fixture and read the
 * results straight away, without stepping a frame, so changes have to show at once. Positions and
 * scales are compared with a small tolerance because rotations bring in rounding.
 */
#include <gtest/gtest.h>

#include "SceneFixture.h"
#include "engine/scene/Transform.h"

namespace engine {
namespace {

void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

class TransformTest : public ::testing::Test {
  protected:
    test::SceneFixture fx;
};

// The child's offset is scaled, rotated and then moved by the parent: 1 x 2 along world x, plus
// 10, gives 12.
TEST_F(TransformTest, WorldPoseComposesParentTranslationRotationAndScale) {
    GameObject& parent = GameObject::Create("p");
    parent.GetTransform().SetPosition({10, 0, 0});
    parent.GetTransform().SetEulerAngles({0, 90, 0});
    parent.GetTransform().SetLocalScale({2, 2, 2});
    GameObject& child = GameObject::Create("c", &parent.GetTransform());
    child.GetTransform().SetLocalPosition({0, 0, 1});
    // Yaw 90 turns local +z into world +x; scale 2 doubles the offset.
    ExpectNear(child.GetTransform().GetPosition(), {12, 0, 0});
    ExpectNear(child.GetTransform().GetLossyScale(), {2, 2, 2});
    ExpectNear(child.GetTransform().Forward(), {1, 0, 0});

    child.GetTransform().SetPosition({10, 5, 0});
    // The way back undoes the parent: {10, 5, 0} less {10, 0, 0} leaves 5 upwards, which the yaw
    // does not touch and the scale of 2 halves to 2.5.
    ExpectNear(child.GetTransform().GetLocalPosition(), {0, 2.5f, 0});
    parent.GetTransform().SetPosition({0, 0, 0});
    ExpectNear(child.GetTransform().GetPosition(), {0, 5, 0});  // the cached child follows its parent
}

// With true the world position stays and the local one is worked out: 1 - 5 = -4. With false the
// local values stay, so after detaching, {-4, 1, 1} is read as a world position.
TEST_F(TransformTest, SetParentKeepsOrKeepsNotTheWorldPose) {
    GameObject& a = GameObject::Create("a");
    a.GetTransform().SetPosition({5, 0, 0});
    GameObject& b = GameObject::Create("b");
    b.GetTransform().SetPosition({1, 1, 1});

    b.GetTransform().SetParent(&a.GetTransform(), true);
    ExpectNear(b.GetTransform().GetPosition(), {1, 1, 1});
    ExpectNear(b.GetTransform().GetLocalPosition(), {-4, 1, 1});

    b.GetTransform().SetParent(nullptr, false);
    ExpectNear(b.GetTransform().GetPosition(), {-4, 1, 1});
    EXPECT_EQ(b.GetTransform().GetParent(), nullptr);
    EXPECT_EQ(b.GetScene(), &fx.scenes.GetActiveScene());
}

// Making a child the parent of its own ancestor would close a loop, so the call leaves both links
// as they were.
TEST_F(TransformTest, CyclicParentingIsRefused) {
    GameObject& a = GameObject::Create("a");
    GameObject& b = GameObject::Create("b", &a.GetTransform());
    a.GetTransform().SetParent(&b.GetTransform());
    EXPECT_EQ(b.GetTransform().GetParent(), &a.GetTransform());
    EXPECT_EQ(a.GetTransform().GetParent(), nullptr);
}

TEST_F(TransformTest, SiblingOrderAndFindByPath) {
    GameObject& root = GameObject::Create("root");
    GameObject& x = GameObject::Create("x", &root.GetTransform());
    GameObject::Create("y", &root.GetTransform());
    GameObject::Create("deep", &x.GetTransform());
    EXPECT_EQ(root.GetTransform().Find("x/deep")->GetGameObject().GetName(), "deep");
    EXPECT_EQ(root.GetTransform().Find("x/none"), nullptr);
    // Moving x to the end shifts y down to index 0, so x ends at index 1 of the two children.
    x.GetTransform().SetAsLastSibling();
    EXPECT_EQ(root.GetTransform().GetChild(0).GetGameObject().GetName(), "y");
    EXPECT_EQ(x.GetTransform().GetSiblingIndex(), 1);
    EXPECT_THROW(root.GetTransform().GetChild(5), std::out_of_range);
}

// Rotations are compared, not the angles themselves, since different angle triples can describe
// the same rotation, such as 350 and -10 about one axis.
TEST_F(TransformTest, EulerAnglesRoundTrip) {
    struct Case {
        Vector3 euler;
    } cases[] = {{{0, 0, 0}}, {{30, 0, 0}}, {{0, 45, 0}}, {{0, 0, 270}}, {{10, 20, 30}}, {{350, 190, 5}}};
    for (const auto& c : cases) {
        GameObject& g = GameObject::Create("e");
        g.GetTransform().SetLocalEulerAngles(c.euler);
        Quaternion back = Quaternion::Euler(g.GetTransform().GetLocalEulerAngles());
        EXPECT_LT(Quaternion::Angle(back, g.GetTransform().GetLocalRotation()), 0.05f)
            << c.euler.x << "," << c.euler.y << "," << c.euler.z;
    }
}

}  // namespace
}  // namespace engine
