// The world and UI skeleton components headless: what they hand to the renderer and the canvas.
#include <gtest/gtest.h>

#include "SkeletonFixture.h"
#include "engine/render/SpriteMeshRenderer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/ui/CanvasGroup.h"
#include "tests/engine/ui/UiFixture.h"

namespace engine {
namespace {

class SkeletonComponents : public test::UiFixture {};

TEST_F(SkeletonComponents, GraphicDrawsInOneBatchFadedByItsColourAndGroups) {
    auto data = test::LoadRig();
    Canvas& canvas = MakeCanvas();
    canvas.GetGameObject().AddComponent<CanvasGroup>().SetAlpha(0.5f);
    RectTransform& rt = MakeRect("Rig", canvas.GetTransform());
    auto& graphic = rt.GetGameObject().AddComponent<SkeletonGraphic>();
    graphic.SetSkeletonData(data);
    graphic.GetSkeleton()->SetSkin("red");
    graphic.SetAlpha(0.5f);
    graphic.GetState()->SetAnimation(0, "swing", true);
    Frames(2);

    const UiDrawList& list = canvas.GetDrawList();
    ASSERT_EQ(list.batches.size(), 1u);
    EXPECT_EQ(list.batches[0].vertexCount, 12);
    for (const UiVertex& v : list.vertices) EXPECT_NEAR(v.color.a, 0.25f, 1e-5);

    // The hand moves with the animation, so the mesh follows frame by frame.
    const Vector3 before = list.vertices[6].position;
    Frames(8);
    EXPECT_NE(canvas.GetDrawList().vertices[6].position, before);
}

TEST_F(SkeletonComponents, WorldSkeletonFeedsItsRendererAndHidesWithIt) {
    GameObject& g = GameObject::Create("Rig");
    auto& anim = g.AddComponent<SkeletonAnimation>();
    anim.SetSkeletonData(test::LoadRig());
    anim.GetSkeleton()->SetSkin("blue");
    Frames(2);
    auto* renderer = g.GetComponent<SpriteMeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->Vertices().size(), 12u);                   // body and scarf
    EXPECT_NEAR(renderer->Vertices()[0].position.x, -0.1f, 1e-5);  // 20 wide at 0.01 units, centred
    anim.GetState()->SetAnimation(0, "pulse", true);
    Frames(16);  // a quarter second: the root is 1.25 wide
    EXPECT_NEAR(renderer->Vertices()[0].position.x, -0.125f, 1e-4);

    const std::size_t listed = SpriteMeshRenderer::All().Size();
    anim.SetEnabled(false);
    EXPECT_EQ(SpriteMeshRenderer::All().Size(), listed - 1);
    anim.SetEnabled(true);
    EXPECT_EQ(SpriteMeshRenderer::All().Size(), listed);
}

}  // namespace
}  // namespace engine
