#pragma once
// A long list or grid in a ScrollRect that keeps views only for the items in view: scrolled out, a view is
// deactivated and kept; scrolled in, an item reuses a kept view or asks the owner for a new one, then asks
// the owner to fill it for its index. Items have one size and are laid out in lines from the top (vertical)
// or the left (horizontal), cellsPerLine to a line (1: a list, more: a grid). It sizes and anchors the
// content itself. A component beside the ScrollRect; it updates its views in LateUpdate, after the
// scroll's own movement.
#include <functional>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/LayoutGroup.h"

namespace engine {

class ScrollRect;
class RectTransform;

class RecyclingListView final : public Component {
  public:
    // Makes a view under the content (the owner's template); called only when no kept view is free.
    using CreateView = std::function<GameObject&(RectTransform& content)>;
    // Fills a view for an item index.
    using BindView = std::function<void(GameObject& view, int index)>;

    void SetCallbacks(CreateView create, BindView bind);
    void SetScrollRect(ScrollRect* scroll) { scrollRect = scroll; }

    // --- shape
    void SetVertical(bool value) {
        vertical = value;
        MarkChanged();
    }
    bool IsVertical() const { return vertical; }
    void SetItemSize(Vector2 size) {
        itemSize = size;
        MarkChanged();
    }
    Vector2 GetItemSize() const { return itemSize; }
    // Between lines along the scroll, and between cells of a line.
    void SetSpacing(Vector2 value) {
        spacing = value;
        MarkChanged();
    }
    void SetPadding(const RectOffset& value) {
        padding = value;
        MarkChanged();
    }
    void SetCellsPerLine(int count) {
        cellsPerLine = count < 1 ? 1 : count;
        MarkChanged();
    }
    int GetCellsPerLine() const { return cellsPerLine; }

    // --- data; every change rebinds what is visible at the next update
    int GetItemCount() const { return itemCount; }
    void SetItemCount(int count);
    // Mirror of inserts and removes in the owner's data: views after the place move along.
    void InsertItems(int index, int count);
    void RemoveItems(int index, int count);
    // Refills every visible view (the data behind them changed).
    void Refresh() { MarkChanged(); }

    // Moves the content at once so the item's line starts at the top (left) of the view, or as near as the
    // content's end allows.
    void ScrollTo(int index);
    // Lays out the visible views now instead of at LateUpdate.
    void UpdateViews();

    // --- what it holds
    // Items whose views are active, ascending.
    std::vector<int> GetVisibleIndices() const;
    GameObject* FindView(int index) const;
    int GetCreatedViewCount() const { return static_cast<int>(active.size() + pool.size()); }
    // The index range [first, last) whose cells overlap the view right now.
    void GetVisibleRange(int& first, int& last) const;

  protected:
    void LateUpdate() override;

  private:
    struct View {
        int index;
        Ref<GameObject> object;
    };
    void MarkChanged() { changed = true; }
    float LineLength() const;  // item size plus spacing along the scroll
    void LayoutContent();
    void Place(GameObject& view, int index) const;

    Ref<ScrollRect> scrollRect;
    CreateView create;
    BindView bind;
    bool vertical = true;
    Vector2 itemSize{100, 100};
    Vector2 spacing{0, 0};
    RectOffset padding;
    int cellsPerLine = 1;
    int itemCount = 0;
    bool changed = true;
    int lastFirst = -1, lastLast = -1;
    std::vector<View> active;
    std::vector<Ref<GameObject>> pool;
};

}  // namespace engine
