// The recycling list keeps views only for the items in view, checked after every scroll step against a
// naive model that tests every item's cell against the view.
#include "engine/ui/RecyclingListView.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/scene/Object.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"

namespace engine {
namespace {

using test::UiFixture;

constexpr float kViewHeight = 1000;
constexpr float kItemHeight = 100;
constexpr float kSpacing = 10;
constexpr float kPadTop = 25;

// Every item whose cell overlaps the view at this scroll offset, by brute force.
std::vector<int> NaiveVisible(int count, int perLine, float offset) {
    std::vector<int> out;
    for (int i = 0; i < count; ++i) {
        const float top = kPadTop + static_cast<float>(i / perLine) * (kItemHeight + kSpacing);
        if (top < offset + kViewHeight && top + kItemHeight > offset) out.push_back(i);
    }
    return out;
}

class RecyclingListViewTest : public UiFixture {
  protected:
    // A 600x1000 scroll view (canvas units) holding `count` items, `perLine` to a line.
    RecyclingListView& MakeList(int count, int perLine) {
        Canvas& canvas = MakeCanvas();
        RectTransform& viewRect = MakeRect("Scroll", canvas.GetTransform(), {600, kViewHeight});
        GameObject& view = viewRect.GetGameObject();
        view.AddComponent<RectMask2D>();
        scroll = &view.AddComponent<ScrollRect>();
        scroll->SetHorizontal(false);
        scroll->SetMovementType(MovementType::Clamped);
        RectTransform& content = MakeRect("Content", viewRect.GetTransform(), {0, 0});
        scroll->SetContent(&content);
        auto& list = view.AddComponent<RecyclingListView>();
        list.SetScrollRect(scroll);
        list.SetItemSize({600 / static_cast<float>(perLine), kItemHeight});
        list.SetSpacing({0, kSpacing});
        list.SetPadding({0, 0, kPadTop, kPadTop});
        list.SetCellsPerLine(perLine);
        list.SetCallbacks(
            [this](RectTransform& parent) -> GameObject& {
                ++created;
                return MakeImage("cell", parent.GetTransform()).GetGameObject();
            },
            [this](GameObject& cell, int index) {
                cell.SetName("item " + std::to_string(index));
                ++binds;
            });
        list.SetItemCount(count);
        Frames();
        return list;
    }

    void ScrollTo(float offset) {
        RectTransform* content = scroll->GetContent();
        content->SetAnchoredPosition({content->GetAnchoredPosition().x, offset});
        Frames();
    }

    void ExpectMatchesModel(RecyclingListView& list, int count, int perLine) {
        const float offset = scroll->GetContent()->GetAnchoredPosition().y;
        const std::vector<int> expected = NaiveVisible(count, perLine, offset);
        ASSERT_EQ(list.GetVisibleIndices(), expected) << "at offset " << offset;
        for (int i : expected) {
            GameObject* cell = list.FindView(i);
            ASSERT_NE(cell, nullptr);
            EXPECT_TRUE(cell->IsActiveInHierarchy());
            EXPECT_EQ(cell->GetName(), "item " + std::to_string(i));  // bound to its own item
        }
    }

    ScrollRect* scroll = nullptr;
    int created = 0;
    int binds = 0;
};

TEST_F(RecyclingListViewTest, ThousandItemsKeepOnlyTheVisibleCellsWhileScrollingToTheEndAndBack) {
    RecyclingListView& list = MakeList(1000, 1);
    const float contentHeight = 2 * kPadTop + 1000 * kItemHeight + 999 * kSpacing;
    EXPECT_FLOAT_EQ(scroll->GetContent()->GetRect().height, contentHeight);
    ExpectMatchesModel(list, 1000, 1);
    const int mostVisible = static_cast<int>(kViewHeight / (kItemHeight + kSpacing)) + 2;

    std::mt19937 random(1234);
    std::uniform_real_distribution<float> step(5, 400);
    const float end = contentHeight - kViewHeight;
    for (float offset = 0; offset < end; offset += step(random)) {
        ScrollTo(offset);
        ExpectMatchesModel(list, 1000, 1);
        ASSERT_LE(list.GetCreatedViewCount(), mostVisible);
    }
    ScrollTo(end);
    ExpectMatchesModel(list, 1000, 1);
    EXPECT_EQ(list.GetVisibleIndices().back(), 999);
    for (float offset = end; offset > 0; offset -= step(random)) {
        ScrollTo(offset);
        ExpectMatchesModel(list, 1000, 1);
    }
    ScrollTo(0);
    ExpectMatchesModel(list, 1000, 1);
    EXPECT_EQ(list.GetVisibleIndices().front(), 0);
    EXPECT_LE(created, mostVisible);  // a thousand items, a handful of views made
}

TEST_F(RecyclingListViewTest, NaiveModelTellsNeighbouringOffsetsApart) {
    // The model the list is checked against must see a one-line scroll, or the test above proves nothing.
    EXPECT_NE(NaiveVisible(1000, 1, 0), NaiveVisible(1000, 1, kItemHeight + kSpacing));
    EXPECT_EQ(NaiveVisible(1000, 1, 0).size(), 9u);  // 25 + 9 * 110 passes the 1000-unit view's end
}

TEST_F(RecyclingListViewTest, GridScrollsToAnItemAndFollowsInsertsAndRemoves) {
    RecyclingListView& list = MakeList(100, 3);
    list.ScrollTo(60);  // line 20
    ExpectMatchesModel(list, 100, 3);
    EXPECT_EQ(list.GetVisibleIndices().front(), 60);
    list.ScrollTo(99);  // the last line cannot reach the top: the content stops at its end
    ExpectMatchesModel(list, 100, 3);
    EXPECT_EQ(list.GetVisibleIndices().back(), 99);

    list.ScrollTo(0);
    const int bindsBefore = binds;
    list.InsertItems(0, 3);
    Frames();
    ExpectMatchesModel(list, 103, 3);
    EXPECT_GT(binds, bindsBefore);  // the views in place show the moved items
    list.RemoveItems(0, 6);
    Frames();
    ExpectMatchesModel(list, 97, 3);
}

TEST_F(RecyclingListViewTest, ScrollingWithoutCrossingALineRebindsNothing) {
    RecyclingListView& list = MakeList(50, 1);
    const int bindsBefore = binds;
    ScrollTo(2);
    ScrollTo(4);
    EXPECT_EQ(binds, bindsBefore);
    ExpectMatchesModel(list, 50, 1);
}

}  // namespace
}  // namespace engine
