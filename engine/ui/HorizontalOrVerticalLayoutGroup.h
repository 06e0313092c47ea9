#pragma once
// The shared body of the row and column groups: children one after another along one axis with spacing,
// sized between their minimum and preferred sizes as space allows, flexible ones sharing what is left.
// With childControl on an axis the group sets the children's sizes; with childForceExpand every child
// counts as flexible on that axis.
#include "engine/ui/LayoutGroup.h"

namespace engine {

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
  public:
    float GetSpacing() const { return spacing; }
    void SetSpacing(float value) { spacing = value; }
    bool GetChildControlWidth() const { return childControl[0]; }
    void SetChildControlWidth(bool value) { childControl[0] = value; }
    bool GetChildControlHeight() const { return childControl[1]; }
    void SetChildControlHeight(bool value) { childControl[1] = value; }
    bool GetChildForceExpandWidth() const { return childForceExpand[0]; }
    void SetChildForceExpandWidth(bool value) { childForceExpand[0] = value; }
    bool GetChildForceExpandHeight() const { return childForceExpand[1]; }
    void SetChildForceExpandHeight(bool value) { childForceExpand[1] = value; }

    void CalculateLayoutInput() override;
    void SetLayout() override;

  protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : isVertical(vertical) {}

  private:
    void CalcAlongAxis(int axis);
    void SetChildrenAlongAxis(int axis);
    void GetChildSizes(RectTransform& child, int axis, float& min, float& preferred, float& flexible) const;

    bool isVertical;
    float spacing = 0;
    bool childControl[2] = {false, false};
    bool childForceExpand[2] = {true, true};
};

}  // namespace engine
