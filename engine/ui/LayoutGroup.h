#pragma once
// Base of the layout groups: arranges the active children of its object inside its rectangle, less the
// padding, aligned by childAlignment. The layout rebuilder asks it first for its own sizes (children
// before parents), then to place its children (parents before children); it runs every canvas update and
// writes only values that change. Children are anchored top-left while a group places them.
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/render/RenderList.h"
#include "engine/scene/Component.h"

namespace engine {

class RectTransform;

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
    float Horizontal() const { return left + right; }
    float Vertical() const { return top + bottom; }
};

class LayoutGroup : public Component {
  public:
    static const RenderList<LayoutGroup>& All();

    RectOffset GetPadding() const { return padding; }
    void SetPadding(const RectOffset& value) { padding = value; }
    TextAnchor GetChildAlignment() const { return childAlignment; }
    void SetChildAlignment(TextAnchor value) { childAlignment = value; }

    // --- the rebuilder's two steps
    virtual void CalculateLayoutInput() = 0;
    virtual void SetLayout() = 0;
    float GetMin(int axis) const { return totalMin[axis]; }
    float GetPreferred(int axis) const { return totalPreferred[axis]; }
    float GetFlexible(int axis) const { return totalFlexible[axis]; }

  protected:
    LayoutGroup() = default;
    LayoutGroup(const LayoutGroup& other);
    // Registration with the rebuilder; final, so no group replaces it by accident.
    void OnEnable() final;
    void OnDisable() final;

    // The children it arranges, refreshed by GatherChildren.
    void GatherChildren();
    RectTransform& GetRect() const;
    float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
    float GetAlignmentOnAxis(int axis) const;
    // Places a child with its top-left corner at pos along the axis (y counted down from the top).
    static void SetChildAlongAxis(RectTransform& child, int axis, float pos, float size);
    static void SetChildAlongAxis(RectTransform& child, int axis, float pos);
    void SetTotals(int axis, float min, float preferred, float flexible);

    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    std::vector<RectTransform*> children;  // scratch, valid during one rebuild step

  private:
    float totalMin[2] = {0, 0};
    float totalPreferred[2] = {0, 0};
    float totalFlexible[2] = {0, 0};
    RenderSlot slot;
};

}  // namespace engine
