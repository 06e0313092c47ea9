// Rectangles of UI elements on the screen: anchors, pivots, sizes and offsets under a scaled canvas, on
// three screens, with the hierarchy kept while the screen changes; conversions back from screen points.
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {
namespace {

using test::UiFixture;

struct ScreenCase {
    int width, height;
    float match;
};

struct Expected {
    const char* element;
    Rect onScreen[3];  // per screen below
};

const ScreenCase kScreens[3] = {
    {540, 960, 0},    // half the reference: every canvas unit is half a pixel
    {1080, 2400, 0},  // a taller phone matched on width: more canvas height
    {1200, 1920, 1},  // a wider screen matched on height: more canvas width
};

// Expected pixels, worked out by hand from the canvas sizes 1080x1920, 1080x2400 and 1200x1920.
const Expected kTable[] = {
    {"centre", {{220, 455, 100, 50}, {440, 1150, 200, 100}, {500, 910, 200, 100}}},
    {"bottomRight", {{430, 20, 100, 50}, {860, 40, 200, 100}, {980, 40, 200, 100}}},
    {"topBar", {{10, 880, 520, 75}, {20, 2240, 1040, 150}, {20, 1760, 1160, 150}}},
    {"panel", {{15, 25, 510, 900}, {30, 50, 1020, 2280}, {30, 50, 1140, 1800}}},
    {"panelFoot", {{245, 35, 50, 50}, {490, 70, 100, 100}, {550, 70, 100, 100}}},
    {"movedPivot", {{195, 455, 50, 50}, {390, 1150, 100, 100}, {450, 910, 100, 100}}},
};

class RectTransformTest : public UiFixture {};

void ExpectRect(const Rect& actual, const Rect& expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 0.01f) << what;
    EXPECT_NEAR(actual.y, expected.y, 0.01f) << what;
    EXPECT_NEAR(actual.width, expected.width, 0.01f) << what;
    EXPECT_NEAR(actual.height, expected.height, 0.01f) << what;
}

TEST_F(RectTransformTest, AnchorPivotAndSizeGiveTheExpectedScreenRectanglesOnThreeScreens) {
    Canvas& canvas = MakeCanvas();
    Transform& root = canvas.GetTransform();

    MakeRect("centre", root, {200, 100});

    RectTransform& corner = MakeRect("bottomRight", root, {200, 100});
    corner.SetAnchors({1, 0}, {1, 0});
    corner.SetPivot({1, 0});
    corner.SetAnchoredPosition({-20, 40});

    RectTransform& bar = MakeRect("topBar", root);
    bar.SetAnchors({0, 1}, {1, 1});
    bar.SetPivot({0.5f, 1});
    bar.SetSizeDelta({-40, 150});
    bar.SetAnchoredPosition({0, -10});

    RectTransform& panel = MakeRect("panel", root);
    panel.SetAnchors({0, 0}, {1, 1});
    panel.SetOffsetMin({30, 50});
    panel.SetOffsetMax({-30, -70});

    RectTransform& foot = MakeRect("panelFoot", panel.GetTransform());
    foot.SetAnchors({0.5f, 0}, {0.5f, 0});
    foot.SetPivot({0.5f, 0});
    foot.SetAnchoredPosition({0, 20});

    // A pivot change after placement moves the rectangle around the unmoved pivot point.
    RectTransform& pivoted = MakeRect("movedPivot", root, {100, 100}, {-50, -50});
    pivoted.SetPivot({1, 0});

    for (int s = 0; s < 3; ++s) {
        Screen::SetSize(kScreens[s].width, kScreens[s].height);
        canvas.GetComponent<CanvasScaler>()->SetMatchWidthOrHeight(kScreens[s].match);
        Frames();
        for (const Expected& e : kTable) {
            Transform* t = root.Find(e.element);
            if (!t) t = panel.GetTransform().Find(e.element);
            ASSERT_NE(t, nullptr) << e.element;
            const Rect r = RectTransformUtility::GetScreenRect(
                *t->GetGameObject().GetComponent<RectTransform>(), nullptr);
            ExpectRect(r, e.onScreen[s], std::string(e.element) + " on screen " + std::to_string(s));
        }
    }
    EXPECT_EQ(bar.GetAnchoredPosition(), (Vector2{0, -10}));  // kept through three canvas resizes
}

TEST_F(RectTransformTest, OffsetsAndSizeDeltaDescribeTheSameRectangle) {
    Canvas& canvas = MakeCanvas();
    RectTransform& rt = MakeRect("r", canvas.GetTransform(), {300, 200}, {10, 20});
    rt.SetPivot({0.25f, 0.75f});
    EXPECT_EQ(rt.GetOffsetMin(), (Vector2{10 - 75, 20 - 150}));
    EXPECT_EQ(rt.GetOffsetMax(), (Vector2{10 + 225, 20 + 50}));
    rt.SetOffsetMax({400, 100});
    EXPECT_EQ(rt.GetOffsetMin(), (Vector2{-65, -130}));  // the other corner stays
    EXPECT_EQ(rt.GetSizeDelta(), (Vector2{465, 230}));
    rt.SetSizeWithCurrentAnchors(0, 50);
    EXPECT_FLOAT_EQ(rt.GetRect().width, 50);
}

TEST_F(RectTransformTest, TransformTweensAndAnchoredPositionMoveTheSameThing) {
    Canvas& canvas = MakeCanvas();
    RectTransform& rt = MakeRect("r", canvas.GetTransform());
    rt.SetAnchors({0, 0}, {0, 0});
    rt.SetAnchoredPosition({100, 200});
    Vector3 local = rt.GetTransform().GetLocalPosition();
    // The canvas rectangle is 1080x1920 around its centre: the bottom-left anchor sits at (-540, -960).
    EXPECT_EQ(local, (Vector3{-440, -760, 0}));
    rt.GetTransform().SetLocalPosition({-400, -700, -700});
    EXPECT_EQ(rt.GetAnchoredPosition(), (Vector2{140, 260}));
    EXPECT_EQ(rt.GetAnchoredPosition3D().z, -700);
}

TEST_F(RectTransformTest, ReparentingKeepsTheWorldPositionAndReadsTheNewParent) {
    Canvas& canvas = MakeCanvas();
    RectTransform& a = MakeRect("a", canvas.GetTransform(), {400, 400}, {-200, 0});
    RectTransform& b = MakeRect("b", canvas.GetTransform(), {400, 400}, {300, 0});
    RectTransform& item = MakeRect("item", a.GetTransform(), {50, 50}, {10, 10});
    const Vector3 world = item.GetTransform().GetPosition();
    item.GetTransform().SetParent(&b.GetTransform(), true);
    EXPECT_EQ(item.GetTransform().GetPosition(), world);
    EXPECT_EQ(item.GetAnchoredPosition(), (Vector2{-490, 10}));
    b.SetSizeDelta({600, 400});  // centred anchors: the item keeps its anchored position
    EXPECT_EQ(item.GetAnchoredPosition(), (Vector2{-490, 10}));
}

TEST_F(RectTransformTest, CameraCanvasElementsHaveWorldPositionsThatProjectWhereTheOverlayWouldDrawThem) {
    GameObject& camObject = GameObject::Create("Main Camera");
    camObject.GetTransform().SetPosition({3, 4, -10});
    auto& cam = camObject.AddComponent<Camera>();
    cam.SetMain(true);
    Canvas& overlay = MakeCanvas("Overlay");
    Canvas& world = MakeCanvas("World");
    world.SetRenderMode(RenderMode::ScreenSpaceCamera);
    world.SetWorldCamera(&cam);
    world.SetPlaneDistance(20);
    Frames();
    RectTransform& a = MakeRect("a", overlay.GetTransform(), {100, 100}, {-300, 500});
    RectTransform& b = MakeRect("b", world.GetTransform(), {100, 100}, {-300, 500});
    Frames();
    const Vector3 worldCentre = b.GetTransform().GetPosition();
    EXPECT_NEAR(worldCentre.z, 10, 1e-3f);  // on the plane 20 units in front of the camera
    const Vector2 projected = RectTransformUtility::WorldToScreenPoint(&cam, worldCentre);
    const Vector2 overlayCentre =
        RectTransformUtility::WorldToScreenPoint(nullptr, a.GetTransform().GetPosition());
    EXPECT_NEAR(projected.x, overlayCentre.x, 0.05f);
    EXPECT_NEAR(projected.y, overlayCentre.y, 0.05f);
    EXPECT_NEAR(overlayCentre.x, 270 - 150, 1e-3f);
    EXPECT_NEAR(overlayCentre.y, 480 + 250, 1e-3f);

    // And back: the screen point lands in the element's middle, in its local space.
    auto local =
        RectTransformUtility::ScreenPointToLocalPointInRectangle(b, projected + Vector2{10, -5}, &cam);
    ASSERT_TRUE(local);
    EXPECT_NEAR(local->x, 20, 0.05f);  // 10 pixels are 20 canvas units at half scale
    EXPECT_NEAR(local->y, -10, 0.05f);
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(b, projected + Vector2{24, 24}, &cam));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(b, projected + Vector2{26, 0}, &cam));
}

}  // namespace
}  // namespace engine
