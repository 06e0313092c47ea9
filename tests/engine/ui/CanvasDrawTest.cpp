// What canvases hand the renderer: draw lists in sorting order, rebuilt only when something changed,
// with canvas-group alpha, mask clipping and image meshes (sliced, filled, preserved aspect).
#include <gtest/gtest.h>

#include <cmath>

#include "UiFixture.h"
#include "engine/render/Sprite.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RawImage.h"

namespace engine {
namespace {

using test::UiFixture;

// Adds up triangle areas from the cross product of two edges, halved. The absolute value makes
// winding irrelevant, and z is ignored. Overlapping triangles count twice, so a matching sum also
// means that no piece was drawn double. An empty list gives 0.
float Area(const std::vector<UiVertex>& v) {
    float sum = 0;
    // Written as i + 2 < size, because size - 2 would wrap around on an empty list.
    for (std::size_t i = 0; i + 2 < v.size(); i += 3) {
        const Vector3 a = v[i].position, b = v[i + 1].position, c = v[i + 2].position;
        sum += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    return sum;
}

// Four bytes a pixel, all 255, so the texture is opaque white. The tests that use it depend only
// on its width and height.
std::shared_ptr<Sprite> TestSprite(int w, int h) {
    auto tex =
        std::make_shared<Texture>(w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w * h * 4), 255));
    return Sprite::Create(tex, "test");
}

class CanvasDrawTest : public UiFixture {};

// Uses the per-frame statistics to tell a real rebuild from a list that merely looks the same.
TEST_F(CanvasDrawTest, UnchangedCanvasIsNotRebuiltAndAChangeRebuildsOnlyItsCanvas) {
    Canvas& a = MakeCanvas("A");
    Canvas& b = MakeCanvas("B");
    UiImage& image = MakeImage("img", a.GetTransform());
    MakeImage("other", b.GetTransform());
    Frames();
    // The first frame builds both canvases. The second has nothing to do, and its counters are the
    // ones read below.
    Frames();
    EXPECT_EQ(ui.GetStats().canvasesRebuilt, 0);
    EXPECT_EQ(ui.GetStats().graphicsUpdated, 0);
    const auto version = a.GetDrawList().version;

    image.SetColor(Color::Red());
    Frames();
    // One rebuild, not two: canvas B shares the frame but was not touched.
    EXPECT_EQ(ui.GetStats().canvasesRebuilt, 1);
    EXPECT_EQ(a.GetDrawList().version, version + 1);
    EXPECT_EQ(a.GetDrawList().vertices[0].color, Color::Red());

    image.GetRectTransform().SetAnchoredPosition({50, 0});  // a move re-transforms, no repopulating
    Frames();
    EXPECT_EQ(ui.GetStats().canvasesRebuilt, 1);
    // Vertex 0 is on the left edge: the image is moved 50 units right and its left edge lies 50
    // left of its middle, so at half scale the edge lands on the screen's centre, 270.
    EXPECT_NEAR(a.GetDrawList().vertices[0].position.x, 270 + (50 - 50) * 0.5f, 1e-3f);

    image.GetGameObject().SetActive(false);
    Frames();
    EXPECT_TRUE(a.GetDrawList().vertices.empty());
}

// Moves a nested canvas out of, into and again out of its parent's draw list. The list it kept
// from its first independent spell is stale by then and must be rebuilt, not handed out again.
TEST_F(CanvasDrawTest, ANestedCanvasThatSortsOnItsOwnAgainShowsWhatChangedMeanwhile) {
    Canvas& root = MakeCanvas("Root");
    GameObject& widget = GameObject::Create("Widget", &root.GetTransform());
    widget.AddComponent<RectTransform>();
    Canvas& nested = widget.AddComponent<Canvas>();
    UiImage& image = MakeImage("img", widget.GetTransform());
    // With the override on, the nested canvas fills a draw list of its own.
    nested.SetOverrideSorting(true);
    Frames();
    nested.SetOverrideSorting(false);
    Frames();
    image.SetColor(Color::Red());  // changed while drawn in the root's list
    Frames();
    nested.SetOverrideSorting(true);
    Frames();
    // An assert, because the next line indexes the first vertex.
    ASSERT_FALSE(nested.GetDrawList().vertices.empty());
    EXPECT_EQ(nested.GetDrawList().vertices[0].color, Color::Red());
}

// The canvases are made in an order that differs from the expected one, so creation order cannot
// pass for sorting.
TEST_F(CanvasDrawTest, DrawListsComeBackToFrontBySortingLayerThenOrder) {
    Canvas& vfx = MakeCanvas("vfx", "Vfx", 0);
    Canvas& popup = MakeCanvas("popup", "PopUp", 3);
    Canvas& ui1 = MakeCanvas("ui", "UI", 10);
    Canvas& popupLow = MakeCanvas("popupLow", "PopUp", -2);
    for (Canvas* c : {&vfx, &popup, &ui1, &popupLow}) MakeImage("img", c->GetTransform());
    Frames();
    const auto& lists = ui.GetDrawLists();
    ASSERT_EQ(lists.size(), 4u);
    // The layer outranks the order: UI with order 10 still comes before PopUp with order -2.
    // Within PopUp, -2 comes before 3. The list holds pointers, so identity is compared, not
    // contents.
    EXPECT_EQ(lists[0], &ui1.GetDrawList());
    EXPECT_EQ(lists[1], &popupLow.GetDrawList());
    EXPECT_EQ(lists[2], &popup.GetDrawList());
    EXPECT_EQ(lists[3], &vfx.GetDrawList());
}

// Group alpha ends up in the vertex colours, so the tests read it from there.
TEST_F(CanvasDrawTest, CanvasGroupAlphaMultipliesAndZeroAlphaDrawsNothing) {
    Canvas& canvas = MakeCanvas();
    RectTransform& panel = MakeRect("panel", canvas.GetTransform());
    auto& outer = panel.GetGameObject().AddComponent<CanvasGroup>();
    RectTransform& inner = MakeRect("inner", panel.GetTransform());
    auto& innerGroup = inner.GetGameObject().AddComponent<CanvasGroup>();
    UiImage& image = MakeImage("img", inner.GetTransform());
    image.SetAlpha(0.8f);
    outer.SetAlpha(0.5f);
    innerGroup.SetAlpha(0.5f);
    Frames();
    // Both groups apply: 0.8 * 0.5 * 0.5 = 0.2.
    EXPECT_FLOAT_EQ(canvas.GetDrawList().vertices[0].color.a, 0.8f * 0.25f);
    // Cuts off the outer group's 0.5 but keeps this group's own, which leaves 0.8 * 0.5 = 0.4.
    innerGroup.SetIgnoreParentGroups(true);
    Frames();
    EXPECT_FLOAT_EQ(canvas.GetDrawList().vertices[0].color.a, 0.8f * 0.5f);
    innerGroup.SetAlpha(0);
    Frames();
    // Fully transparent content is left out of the list, not submitted with alpha 0.
    EXPECT_TRUE(canvas.GetDrawList().vertices.empty());
}

TEST_F(CanvasDrawTest, MaskClipsWhatIsBelowItToItsScreenRectangle) {
    Canvas& canvas = MakeCanvas();
    UiImage& viewport = MakeImage("viewport", canvas.GetTransform(), {400, 200});
    viewport.GetGameObject().AddComponent<Mask>().SetShowMaskGraphic(false);
    // At 1000 units the child sticks out of the 400x200 viewport on every side, so the clip
    // rectangle has to come from the mask.
    MakeImage("inside", viewport.GetTransform(), {1000, 1000});
    Frames();
    const auto& batches = canvas.GetDrawList().batches;
    ASSERT_EQ(batches.size(), 1u);  // the mask's own graphic is hidden
    EXPECT_TRUE(batches[0].clipped);
    // The viewport is 200x100 pixels around (270, 480), so its clip rectangle starts at (170,
    // 430).
    EXPECT_EQ(batches[0].clip, (Rect{270 - 100, 480 - 50, 200, 100}));
}

// Measures the drawn triangles instead of checking single vertices, so the test does not depend on
// how a fill is cut into triangles.
TEST_F(CanvasDrawTest, FilledImagesCoverTheirFillAmountOfTheRectangle) {
    Canvas& canvas = MakeCanvas();
    UiImage& image = MakeImage("bar", canvas.GetTransform(), {400, 200});
    image.SetType(ImageType::Filled);
    const float full = 200 * 100;  // screen pixels at half scale
    struct Case {
        FillMethod method;
        int origin;
        float amount;
    };
    // Sets method, origin and amount every time, so no case inherits them from the one before. The
    // full area is a parameter because the image is resized between cases. The tolerance is one
    // square pixel.
    auto check = [&](Case c, float fullArea) {
        image.SetFillMethod(c.method);
        image.SetFillOrigin(c.origin);
        image.SetFillAmount(c.amount);
        Frames();
        EXPECT_NEAR(Area(canvas.GetDrawList().vertices), fullArea * c.amount, 1.0f)
            << static_cast<int>(c.method) << " origin " << c.origin;
    };
    // 0.3 of 20000 square pixels is 6000; the vertical case below expects 15000.
    check({FillMethod::Horizontal, 0, 0.3f}, full);
    check({FillMethod::Vertical, 1, 0.75f}, full);
    // A radial sweep covers an angle share; on a square that is also the area share at every eighth of a
    // turn.
    image.GetRectTransform().SetSizeDelta({200, 200});
    // An eighth of a turn is 1250 of the square's 10000 square pixels. The next cases start from
    // other origins and expect 6250 and the whole square.
    check({FillMethod::Radial360, 0, 0.125f}, 100 * 100);
    check({FillMethod::Radial360, 2, 0.625f}, 100 * 100);
    check({FillMethod::Radial360, 3, 1.0f}, 100 * 100);
    // Radial 90 from the bottom-left corner: the first half covers the triangle under the diagonal.
    image.SetFillMethod(FillMethod::Radial90);
    image.SetFillOrigin(0);
    image.SetFillAmount(0.5f);
    Frames();
    EXPECT_NEAR(Area(canvas.GetDrawList().vertices), 100 * 100 * 0.5f, 1.0f);
    // The origin is still 0. Half of this sweep covers half the square, 5000 square pixels.
    image.SetFillMethod(FillMethod::Radial180);
    image.SetFillAmount(0.5f);
    Frames();
    EXPECT_NEAR(Area(canvas.GetDrawList().vertices), 100 * 100 * 0.5f, 1.0f);
    image.SetFillAmount(0);
    Frames();
    // A fill of 0 yields no vertices at all, not triangles without area.
    EXPECT_TRUE(canvas.GetDrawList().vertices.empty());
}

// Goes from sliced drawing to native size and then to preserved aspect on one image, so each part
// starts from the state the previous one left.
TEST_F(CanvasDrawTest, SlicedImageKeepsItsCornersAndNativeSizeFollowsTheSprite) {
    Canvas& canvas = MakeCanvas();
    UiImage& image = MakeImage("panel", canvas.GetTransform(), {400, 300});
    image.SetSprite(TestSprite(64, 32));
    image.SetType(ImageType::Sliced);
    // The border is given in sprite pixels: 16 at the left and right, 8 at the top and bottom.
    image.SetBorder({16, 8, 16, 8});
    Frames();
    const auto& v = canvas.GetDrawList().vertices;
    // Nine pieces of two triangles each, six vertices a piece, make 54. The bottom-left piece
    // comes first, and its vertices 0 and 2 are opposite corners.
    ASSERT_EQ(v.size(), 9u * 6u);
    // The bottom-left corner piece is 16x8 canvas units (8x4 pixels) with the sprite's corner texels.
    EXPECT_NEAR(v[2].position.x - v[0].position.x, 8, 1e-3f);
    EXPECT_NEAR(v[2].position.y - v[0].position.y, 4, 1e-3f);
    // 16 of 64 texels across and 8 of 32 up are both 0.25: the corner shows just the border's
    // texels, however large the image is.
    EXPECT_NEAR(v[2].uv.x, 16.0f / 64, 1e-5f);
    EXPECT_NEAR(v[2].uv.y, 8.0f / 32, 1e-5f);
    image.SetFillCenter(false);
    Frames();
    // Without the centre eight pieces remain, 48 vertices.
    EXPECT_EQ(canvas.GetDrawList().vertices.size(), 8u * 6u);

    image.SetNativeSize();
    // The size comes from the sprite's 64x32 and is set at once, without a frame in between.
    EXPECT_EQ(image.GetRectTransform().GetSizeDelta(), (Vector2{64, 32}));
    image.SetType(ImageType::Simple);
    image.SetPreserveAspect(true);
    // The rectangle is 100x100 pixels on screen. A 2:1 sprite fits its full width at half its
    // height.
    image.GetRectTransform().SetSizeDelta({200, 200});
    Frames();
    EXPECT_NEAR(Area(canvas.GetDrawList().vertices), 100 * 50, 1.0f);  // 2:1 inside a square
}

TEST_F(CanvasDrawTest, RawImageShowsItsTextureAndUvRect) {
    Canvas& canvas = MakeCanvas();
    RectTransform& rt = MakeRect("video", canvas.GetTransform(), {300, 400});
    auto& raw = rt.GetGameObject().AddComponent<RawImage>();
    // Two by two pixels of four bytes each take 16 bytes.
    auto tex = std::make_shared<Texture>(2, 2, std::vector<std::uint8_t>(16, 9));
    raw.SetTexture(tex);
    raw.SetUvRect({0, 0, 0.5f, 1});
    Frames();
    const auto& list = canvas.GetDrawList();
    ASSERT_EQ(list.batches.size(), 1u);
    EXPECT_EQ(list.batches[0].texture, tex);
    // Vertex 2 is the corner opposite the origin, so its u is the right edge of the UV rectangle:
    // 0 + 0.5.
    EXPECT_FLOAT_EQ(list.vertices[2].uv.x, 0.5f);
    raw.SetNativeSize();
    // Native size follows the whole texture, not the part shown: half the width in UV still gives
    // 2, not 1.
    EXPECT_EQ(rt.GetSizeDelta(), (Vector2{2, 2}));
}

}  // namespace
}  // namespace engine
