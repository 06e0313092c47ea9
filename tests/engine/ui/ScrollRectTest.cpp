// The scroll view: normalised positions, dragging with rubber-band edges that spring back, gliding after a
// fling, and bringing a child into view with a margin.
#include "engine/ui/ScrollRect.h"

#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/RectMask2D.h"

namespace engine {
namespace {

using test::UiFixture;

class ScrollRectTest : public UiFixture {
  protected:
    // A 400x400 view (canvas units) over a 400x2000 content anchored at its top.
    ScrollRect& MakeScroll() {
        MakeEventSystem();
        Canvas& canvas = MakeCanvas();
        UiImage& view = MakeImage("view", canvas.GetTransform(), {400, 400});
        view.GetGameObject().AddComponent<RectMask2D>();
        auto& scroll = view.GetGameObject().AddComponent<ScrollRect>();
        scroll.SetHorizontal(false);
        RectTransform& content = MakeRect("content", view.GetTransform(), {0, 2000});
        content.SetAnchors({0, 1}, {1, 1});
        content.SetPivot({0.5f, 1});
        scroll.SetContent(&content);
        Frames();
        return scroll;
    }
    float ContentY(ScrollRect& s) { return s.GetContent()->GetAnchoredPosition().y; }
    const Vector2 centre{270, 480};
};

TEST_F(ScrollRectTest, NormalisedPositionRunsFromTheBottomEndToTheTopEnd) {
    ScrollRect& scroll = MakeScroll();
    EXPECT_FLOAT_EQ(scroll.GetVerticalNormalizedPosition(), 1);  // top of the content in view
    scroll.SetVerticalNormalizedPosition(0);
    EXPECT_FLOAT_EQ(ContentY(scroll), 1600);
    scroll.SetVerticalNormalizedPosition(0.25f);
    EXPECT_FLOAT_EQ(ContentY(scroll), 1200);
    EXPECT_FLOAT_EQ(scroll.GetVerticalNormalizedPosition(), 0.25f);
    // A content no taller than its view stays where it is.
    scroll.GetContent()->SetSizeDelta({0, 400});
    scroll.GetContent()->SetAnchoredPosition({0, 0});
    scroll.SetVerticalNormalizedPosition(0.5f);
    EXPECT_FLOAT_EQ(ContentY(scroll), 0);
}

TEST_F(ScrollRectTest, DragPastTheTopStretchesLessThanThePointerAndSpringsBack) {
    ScrollRect& scroll = MakeScroll();
    Input::QueuePointerDown(centre);
    Frames();
    for (int i = 1; i <= 10; ++i) {
        Input::QueuePointerMove(centre - Vector2{0, 10.0f * i});  // pulling down at the top edge
        Frames();
    }
    const float stretched = ContentY(scroll);
    EXPECT_LT(stretched, 0);
    EXPECT_GT(stretched, -200);  // rubber: less than the 200 canvas units the pointer moved
    Input::QueuePointerUp(centre - Vector2{0, 100});
    Frames(64);
    EXPECT_NEAR(ContentY(scroll), 0, 0.5f);
}

TEST_F(ScrollRectTest, FlingGlidesOnAndSlowsToAStop) {
    ScrollRect& scroll = MakeScroll();
    Input::QueuePointerDown(centre);
    Frames();
    for (int i = 1; i <= 6; ++i) {
        Input::QueuePointerMove(centre + Vector2{0, 20.0f * i});
        Frames();
    }
    Input::QueuePointerUp(centre + Vector2{0, 120});
    Frames();
    const float released = ContentY(scroll);
    EXPECT_GT(scroll.GetVelocity().y, 0);
    Frames(10);
    const float later = ContentY(scroll);
    EXPECT_GT(later, released);
    Frames(600);
    EXPECT_EQ(scroll.GetVelocity().y, 0);
    EXPECT_LE(ContentY(scroll), 1600.5f);
}

TEST_F(ScrollRectTest, ScrollToChildBringsItIntoViewWithItsMargin) {
    ScrollRect& scroll = MakeScroll();
    RectTransform& item = MakeRect("item", scroll.GetContent()->GetTransform(), {400, 100});
    item.SetAnchors({0.5f, 1}, {0.5f, 1});
    item.SetPivot({0.5f, 1});
    item.SetAnchoredPosition({0, -1000});  // top at 1000 below the content's top
    scroll.ScrollToChild(item, {0, 20});
    // Its bottom (1100 down) now sits 20 above the view's bottom (400 down).
    EXPECT_FLOAT_EQ(ContentY(scroll), 1100 + 20 - 400);
    scroll.ScrollToChild(item, {0, 20});  // already in view: no move
    EXPECT_FLOAT_EQ(ContentY(scroll), 720);
    item.SetAnchoredPosition({0, -1950});  // near the end: the content stops at its bottom
    scroll.ScrollToChild(item, {0, 100});
    EXPECT_FLOAT_EQ(ContentY(scroll), 1600);
}

}  // namespace
}  // namespace engine
