// World transforms of a posed bone chain against hand-worked values, and what a skin combination shows.
#include "engine/skeleton/Skeleton.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "SkeletonFixture.h"
#include "engine/render/SpriteMeshRenderer.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/SkeletonMesh.h"

namespace engine {
namespace {

struct PoseCase {
    float time;
    float handX, handY, armDegrees;
};

// root moves 0 -> 30 in x over 3 s (linear); arm turns 0 -> 90 linear over [0, 1], holds 90 (stepped)
// over [1, 2], jumps to 0 at 2 and eases to 90 by 3 with control points (1/3, 0) (2/3, 1): x(s) = s, so
// at a quarter y = 3 * 0.75 * 0.25^2 + 0.25^3 = 0.15625, 14.0625 degrees. The hand sits 10 along the arm.
class BoneChainPose : public ::testing::TestWithParam<PoseCase> {};

TEST_P(BoneChainPose, HandFollowsTheKeyedArmAndRoot) {
    const PoseCase c = GetParam();
    Skeleton skeleton(test::LoadRig());
    const Animation* swing = skeleton.GetData().FindAnimation("swing");
    ASSERT_NE(swing, nullptr);
    swing->Apply(skeleton, c.time, 1, true);
    skeleton.UpdateWorldTransform();
    const Bone& hand = *skeleton.FindBone("hand");
    EXPECT_NEAR(hand.worldX, c.handX, 1e-3);
    EXPECT_NEAR(hand.worldY, c.handY, 1e-3);
    EXPECT_NEAR(hand.WorldRotation(), c.armDegrees, 1e-3);
}

const float Cos45 = std::cos(3.14159265f / 4) * 10;
const float Rad14 = 14.0625f * 3.14159265f / 180;

INSTANTIATE_TEST_SUITE_P(LinearSteppedBezier, BoneChainPose,
                         ::testing::Values(PoseCase{0, 20, 0, 0},                  // first key
                                           PoseCase{0.5f, 15 + Cos45, Cos45, 45},  // linear, between keys
                                           PoseCase{1, 20, 10, 90},                // key
                                           PoseCase{1.5f, 25, 10, 90},             // stepped holds
                                           PoseCase{2, 40, 0, 0},                  // key after the step
                                           PoseCase{2.25f, 32.5f + 10 * std::cos(Rad14), 10 * std::sin(Rad14),
                                                    14.0625f},         // Bezier
                                           PoseCase{3, 40, 10, 90},    // last key
                                           PoseCase{4, 40, 10, 90}));  // past the end holds the last key

TEST(SkeletonPose, ScaleOfAParentStretchesItsChildren) {
    Skeleton skeleton(test::LoadRig());
    skeleton.GetData().FindAnimation("pulse")->Apply(skeleton, 0.5f, 1, true);
    skeleton.UpdateWorldTransform();
    EXPECT_NEAR(skeleton.FindBone("hand")->worldX, 30, 1e-4);  // root x scale 1.5: (10 + 10) * 1.5
}

TEST(SkeletonPose, AlphaBlendsTowardsTheKeyedPose) {
    Skeleton skeleton(test::LoadRig());
    skeleton.GetData().FindAnimation("raise")->Apply(skeleton, 0, 0.5f, false);
    EXPECT_NEAR(skeleton.FindBone("arm")->rotation, 45, 1e-4);
    EXPECT_NE(skeleton.FindSlot("hat")->attachmentName, "");  // discrete timelines wait for discrete
}

TEST(SkeletonPose, AttachmentColourAndDrawOrderTimelinesApply) {
    Skeleton skeleton(test::LoadRig());
    skeleton.SetSkin("red");
    ASSERT_NE(skeleton.FindSlot("hat")->attachment, nullptr);
    skeleton.GetData().FindAnimation("raise")->Apply(skeleton, 0, 1, true);
    EXPECT_EQ(skeleton.FindSlot("hat")->attachment, nullptr);
    EXPECT_NEAR(skeleton.FindSlot("hat")->color.a, 128 / 255.0f, 1e-3);
    EXPECT_EQ(skeleton.GetDrawOrder(), (std::vector<int>{2, 1, 0}));
    skeleton.SetToSetupPose();
    EXPECT_EQ(skeleton.GetDrawOrder(), (std::vector<int>{0, 1, 2}));
    EXPECT_NE(skeleton.FindSlot("hat")->attachment, nullptr);
}

std::vector<SpriteMeshVertex> Triangles(const Skeleton& s) {
    std::vector<SpriteMeshVertex> out;
    AppendSkeletonTriangles<SpriteMeshVertex>(s, Color::White(), 1, out);
    return out;
}

TEST(SkeletonSkins, CombinedSkinsDrawTheUnionOfTheirAttachments) {
    auto data = test::LoadRig();
    Skeleton skeleton(data);
    EXPECT_EQ(Triangles(skeleton).size(), 6u);  // the default skin's body only

    skeleton.SetSkin("red");
    auto red = Triangles(skeleton);
    ASSERT_EQ(red.size(), 12u);
    EXPECT_NEAR(red[6].uv.x, 0.5f, 1e-6);  // the hat's region starts half-way along the atlas

    Skin outfit("outfit");
    outfit.AddSkin(*data->FindSkin("red"));
    outfit.AddSkin(*data->FindSkin("blue"));
    skeleton.SetSkin(outfit);
    auto both = Triangles(skeleton);
    ASSERT_EQ(both.size(), 18u);
    // Draw order body, hat, scarf; the scarf keeps its attachment's blue.
    EXPECT_EQ(both[12].color, Color::Blue());
    // The hat hangs on the hand (x 20), 32 wide: its bottom-left corner is at (4, -8).
    EXPECT_NEAR(both[6].position.x, 4, 1e-4);
    EXPECT_NEAR(both[6].position.y, -8, 1e-4);
}

TEST(SkeletonSkins, UnknownSkinIsRefusedAndKeepsTheCurrentOne) {
    Skeleton skeleton(test::LoadRig());
    skeleton.SetSkin("red");
    EXPECT_FALSE(skeleton.SetSkin("green"));
    EXPECT_EQ(skeleton.GetSkin().GetName(), "red");
}

TEST(SkeletonSkins, SlotAtZeroAlphaDrawsNothing) {
    Skeleton skeleton(test::LoadRig());
    skeleton.FindSlot("body")->color.a = 0;
    EXPECT_TRUE(Triangles(skeleton).empty());
}

}  // namespace
}  // namespace engine
