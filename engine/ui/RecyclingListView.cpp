/*
 * Shows a long list with view objects for the visible items only. Each update works out the
 * visible range from the content's scroll position, moves views outside it from active to pool,
 * and fills the gaps from the pool or by calling create. Edits adjust counts and indices and mark
 * the list changed; the views follow in the next UpdateViews, run by LateUpdate or at once by
 * ScrollTo.
 */
#include "engine/ui/RecyclingListView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace engine {

void RecyclingListView::SetCallbacks(CreateView createView, BindView bindView) {
    create = std::move(createView);
    bind = std::move(bindView);
    MarkChanged();
}

void RecyclingListView::SetItemCount(int count) {
    itemCount = count < 0 ? 0 : count;
    MarkChanged();
}

void RecyclingListView::InsertItems(int index, int count) {
    if (count <= 0) return;
    itemCount += count;
    // Views at or after the index move with their item: inserting 2 at 5 turns view 5 into 7, and
    // the next update fills 5 and 6 if they are visible.
    for (View& v : active)
        if (v.index >= index) v.index += count;
    MarkChanged();
}

void RecyclingListView::RemoveItems(int index, int count) {
    if (count <= 0) return;
    count = std::min(count, itemCount - index);
    itemCount -= count;
    // Removing 2 at 3 turns view 5 into 3 and marks views 3 and 4 with -1, which lies below any
    // visible range.
    for (View& v : active) {
        if (v.index >= index + count)
            v.index -= count;
        else if (v.index >= index)
            v.index = -1;  // its item is gone: recycled at the next update
    }
    MarkChanged();
}

float RecyclingListView::LineLength() const {
    return vertical ? itemSize.y + spacing.y : itemSize.x + spacing.x;
}

void RecyclingListView::LayoutContent() {
    ScrollRect* scroll = scrollRect.Get();
    RectTransform* content = scroll ? scroll->GetContent() : nullptr;
    if (!content) return;
    const int lines = (itemCount + cellsPerLine - 1) / cellsPerLine;
    const float along = lines > 0 ? lines * LineLength() - (vertical ? spacing.y : spacing.x) : 0;
    if (vertical) {
        // Pinned to its parent's top edge, the content has an anchored y equal to the distance
        // scrolled, which GetVisibleRange relies on.
        content->SetAnchors({0, 1}, {1, 1});
        content->SetPivot({0.5f, 1});
        content->SetSizeDelta({content->GetSizeDelta().x, along + padding.Vertical()});
    } else {
        content->SetAnchors({0, 0}, {0, 1});
        content->SetPivot({0, 0.5f});
        content->SetSizeDelta({along + padding.Horizontal(), content->GetSizeDelta().y});
    }
}

void RecyclingListView::GetVisibleRange(int& first, int& last) const {
    first = last = 0;
    ScrollRect* scroll = scrollRect.Get();
    RectTransform* content = scroll ? scroll->GetContent() : nullptr;
    RectTransform* view = scroll ? scroll->GetViewport() : nullptr;
    if (!content || !view || itemCount == 0) return;
    // How far the content has moved past the view's start, and how much the view shows.
    const float offset = vertical ? content->GetAnchoredPosition().y : -content->GetAnchoredPosition().x;
    const float viewLength = vertical ? view->GetRect().height : view->GetRect().width;
    const float start = vertical ? padding.top : padding.left;
    const float line = LineLength();
    const float itemLength = vertical ? itemSize.y : itemSize.x;
    const int lines = (itemCount + cellsPerLine - 1) / cellsPerLine;
    // A line overlaps the view when its start is before the view's end and its end after the view's start.
    int firstLine = static_cast<int>(std::floor((offset - start - itemLength) / line)) + 1;
    int lastLine = static_cast<int>(std::ceil((offset + viewLength - start) / line));
    firstLine = std::clamp(firstLine, 0, lines);
    // Scrolling past an end can give lines outside the list; clamping against firstLine keeps the
    // range from turning negative.
    lastLine = std::clamp(lastLine, firstLine, lines);
    first = firstLine * cellsPerLine;
    last = std::min(itemCount, lastLine * cellsPerLine);
}

void RecyclingListView::Place(GameObject& view, int index) const {
    auto* rt = RectTransform::Of(view);
    if (!rt) rt = &view.AddComponent<RectTransform>();
    const int line = index / cellsPerLine, cell = index % cellsPerLine;
    rt->SetAnchors({0, 1}, {0, 1});
    rt->SetPivot({0, 1});
    rt->SetSizeDelta(itemSize);
    if (vertical)
        rt->SetAnchoredPosition(
            {padding.left + cell * (itemSize.x + spacing.x), -(padding.top + line * LineLength())});
    else
        rt->SetAnchoredPosition(
            {padding.left + line * LineLength(), -(padding.top + cell * (itemSize.y + spacing.y))});
}

void RecyclingListView::UpdateViews() {
    ScrollRect* scroll = scrollRect.Get();
    if (!scroll) scroll = GetComponent<ScrollRect>();
    if (!scroll || !scroll->GetContent()) return;
    scrollRect = scroll;
    if (changed) LayoutContent();
    int first, last;
    GetVisibleRange(first, last);
    if (!changed && first == lastFirst && last == lastLast) return;
    // After an edit the surviving views may have a new index or new data, so they are placed and
    // bound again; plain scrolling leaves them alone.
    const bool rebindAll = changed;
    changed = false;
    lastFirst = first;
    lastLast = last;
    // Views that left the range (or lost their item, or their object) go back to the pool.
    for (std::size_t i = 0; i < active.size();) {
        View& v = active[i];
        GameObject* g = v.object.Get();
        if (!g || v.index < first || v.index >= last) {
            if (g) {
                g->SetActive(false);
                pool.push_back(v.object);
            }
            // The last view takes this slot and i stays, so the moved view is checked next.
            active[i] = active.back();
            active.pop_back();
        } else {
            if (rebindAll) {
                Place(*g, v.index);
                if (bind) bind(*g, v.index);
            }
            ++i;
        }
    }
    for (int index = first; index < last; ++index) {
        if (std::any_of(active.begin(), active.end(), [index](const View& v) { return v.index == index; }))
            continue;
        GameObject* g = nullptr;
        while (!pool.empty() && !g) {
            g = pool.back().Get();
            pool.pop_back();
        }
        if (!g) {
            if (!create) {
                Log::Format("RecyclingListView '{}': no view maker set; call SetCallbacks first", GetName());
                // The range is already recorded, so the message comes once per change, not every
                // frame.
                return;
            }
            g = &create(*scroll->GetContent());
        }
        g->SetActive(true);
        Place(*g, index);
        if (bind) bind(*g, index);
        active.push_back({index, g});
    }
}

void RecyclingListView::ScrollTo(int index) {
    ScrollRect* scroll = scrollRect.Get();
    if (!scroll) scroll = GetComponent<ScrollRect>();
    RectTransform* content = scroll ? scroll->GetContent() : nullptr;
    RectTransform* view = scroll ? scroll->GetViewport() : nullptr;
    if (!content || !view) return;
    scrollRect = scroll;
    // Sized first so that total counts the current items. The changed flag stays set, so
    // UpdateViews below still binds the views again.
    if (changed) LayoutContent();
    index = std::clamp(index, 0, std::max(0, itemCount - 1));
    const float total = vertical ? content->GetRect().height : content->GetRect().width;
    const float viewLength = vertical ? view->GetRect().height : view->GetRect().width;
    const float start = (vertical ? padding.top : padding.left) + (index / cellsPerLine) * LineLength();
    // Stops at the end of the content: total 230 and a view of 200 limit the offset to 30, and
    // content shorter than the view to 0.
    const float offset = std::clamp(start, 0.0f, std::max(0.0f, total - viewLength));
    scroll->StopMovement();
    Vector2 a = content->GetAnchoredPosition();
    if (vertical)
        a.y = offset;
    else
        a.x = -offset;
    content->SetAnchoredPosition(a);
    UpdateViews();
}

std::vector<int> RecyclingListView::GetVisibleIndices() const {
    std::vector<int> out;
    for (const View& v : active)
        if (v.object) out.push_back(v.index);
    std::sort(out.begin(), out.end());
    return out;
}

// Null while the item has no view. View objects are reused for other items, so look the view up
// again after scrolling.
GameObject* RecyclingListView::FindView(int index) const {
    for (const View& v : active)
        if (v.index == index) return v.object.Get();
    return nullptr;
}

void RecyclingListView::LateUpdate() {
    UpdateViews();
}

}  // namespace engine
