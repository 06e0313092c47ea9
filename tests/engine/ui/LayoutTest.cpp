// Layout groups and fitters: rows, columns and grids place and size their children from their minimum,
// preferred and flexible sizes; a fitter wraps its content.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace engine {
namespace {

using test::UiFixture;

// Each test builds a small hierarchy, runs Frames(), and only then reads rectangles, since the
// groups and fitters are expected to have placed and sized the children by that point. Expected
// values are spelled out as sums of their parts, so a failure shows which padding, gap or size is
// off.
class LayoutTest : public UiFixture {
  protected:
    // A child's rectangle in its parent's space, y up, as (left, bottom, width, height).
    static Rect InParent(const RectTransform& rt) {
        // GetRect() is measured from the element's own pivot and the local position says where
        // that pivot lies in the parent, so their sum is the rectangle in the parent's space
        // whatever pivot the group leaves on the child.
        const Rect r = rt.GetRect();
        const Vector3 p = rt.GetTransform().GetLocalPosition();
        return {p.x + r.x, p.y + r.y, r.width, r.height};
    }
};

TEST_F(LayoutTest, VerticalGroupStacksChildrenFromTheTopWithPaddingAndSpacing) {
    Canvas& canvas = MakeCanvas();
    RectTransform& column = MakeRect("column", canvas.GetTransform(), {400, 1000});
    auto& group = column.GetGameObject().AddComponent<VerticalLayoutGroup>();
    // The order is left, right, top, bottom: the expected left edge is -200 + 10 = -190, the width
    // 400 - 10 - 20 = 370, and 30 is taken off at the top. The four values differ so that a mix-up
    // between sides shows.
    group.SetPadding({10, 20, 30, 40});
    group.SetSpacing(5);
    // The children need only 235 of the 1000 units. With expansion off, the spare 765 stays empty
    // below them instead of changing the heights and positions checked here.
    group.SetChildForceExpandHeight(false);
    group.SetChildControlWidth(true);
    group.SetChildControlHeight(true);
    RectTransform& a = MakeRect("a", column.GetTransform());
    a.GetGameObject().AddComponent<LayoutElement>().SetPreferredHeight(100);
    RectTransform& hidden = MakeRect("hidden", column.GetTransform());
    hidden.GetGameObject().SetActive(false);  // inactive children take no place
    RectTransform& b = MakeRect("b", column.GetTransform());
    auto& bElement = b.GetGameObject().AddComponent<LayoutElement>();
    bElement.SetMinHeight(60);
    bElement.SetPreferredHeight(50);  // the minimum wins
    Frames();
    // The column spans y -500..500 around its pivot; the top padding is 30.
    EXPECT_EQ(InParent(a), (Rect{-190, 500 - 30 - 100, 370, 100}));
    // The hidden child lies between the two in the hierarchy, yet only one gap of 5 separates
    // them: the bottom edge is 500 - 30 - 100 - 5 - 60 = 305.
    EXPECT_EQ(InParent(b), (Rect{-190, 500 - 30 - 100 - 5 - 60, 370, 60}));
    EXPECT_FLOAT_EQ(group.GetPreferred(1), 30 + 100 + 5 + 60 + 40);
}

TEST_F(LayoutTest, HorizontalGroupSharesSpaceAmongFlexibleChildren) {
    Canvas& canvas = MakeCanvas();
    RectTransform& row = MakeRect("row", canvas.GetTransform(), {1000, 100});
    auto& group = row.GetGameObject().AddComponent<HorizontalLayoutGroup>();
    group.SetChildControlWidth(true);
    group.SetChildControlHeight(true);
    // Without forced expansion the spare width goes by flexible weight alone, so the fixed child,
    // which sets none, stays at 200.
    group.SetChildForceExpandWidth(false);
    RectTransform& fixed = MakeRect("fixed", row.GetTransform());
    fixed.GetGameObject().AddComponent<LayoutElement>().SetPreferredWidth(200);
    RectTransform& one = MakeRect("one", row.GetTransform());
    one.GetGameObject().AddComponent<LayoutElement>().SetFlexibleWidth(1);
    RectTransform& three = MakeRect("three", row.GetTransform());
    three.GetGameObject().AddComponent<LayoutElement>().SetFlexibleWidth(3);
    Frames();
    EXPECT_FLOAT_EQ(fixed.GetRect().width, 200);
    // The 800 units left after the fixed child are split 1 to 3, giving 200 and 600. The last
    // child therefore starts 400 from the row's left edge at -500.
    EXPECT_FLOAT_EQ(one.GetRect().width, 200);
    EXPECT_FLOAT_EQ(three.GetRect().width, 600);
    EXPECT_FLOAT_EQ(InParent(three).x, -500 + 400);
}

TEST_F(LayoutTest, GridFillsRowsOfFixedCellsAndAFitterGrowsTheContentWithThem) {
    Canvas& canvas = MakeCanvas();
    RectTransform& content = MakeRect("content", canvas.GetTransform(), {330, 0});
    // With the pivot on the top edge, content that grows does so downwards and y = 0 stays its
    // top, which the cell positions below count from.
    content.SetPivot({0.5f, 1});
    auto& grid = content.GetGameObject().AddComponent<GridLayoutGroup>();
    grid.SetCellSize({100, 50});
    grid.SetSpacing({10, 20});
    auto& fitter = content.GetGameObject().AddComponent<ContentSizeFitter>();
    fitter.SetVerticalFit(FitMode::PreferredSize);
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 7; ++i) cells.push_back(&MakeRect("cell", content.GetTransform()));
    Frames();
    // Three cells and two gaps take 320 of the 330 units, while a fourth column would need 430.
    // The height started at 0, so the 190 comes from the fitter.
    EXPECT_FLOAT_EQ(content.GetRect().height, 3 * 50 + 2 * 20);  // three columns fit: three rows
    // Cell 4 is the second in the second row: one step of 100 + 10 to the right, and one of 50 +
    // 20 down to its top edge.
    EXPECT_EQ(InParent(*cells[4]), (Rect{-165 + 110, -70 - 50, 100, 50}));
    MakeRect("cell", content.GetTransform());
    MakeRect("cell", content.GetTransform());
    MakeRect("cell", content.GetTransform());
    Frames();
    // Ten cells need a fourth row, so the fitter must follow children added after the first
    // layout: 200 + 60 = 260.
    EXPECT_FLOAT_EQ(content.GetRect().height, 4 * 50 + 3 * 20);
}

}  // namespace
}  // namespace engine
