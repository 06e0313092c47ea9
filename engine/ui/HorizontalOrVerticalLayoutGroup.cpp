/*
 * Measures and places children in a line for row and column groups alike, with axis 0 for width
 * and 1 for height. CalculateLayoutInput sums sizes along the line, takes the largest across it
 * and stores the totals. SetLayout reads those totals back to share out the space, so it relies on
 * CalculateLayoutInput having run for the same children. Both steps take child sizes from
 * GetChildSizes, so they measure by one rule.
 */
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

#include "engine/math/Mathf.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void HorizontalOrVerticalLayoutGroup::GetChildSizes(RectTransform& child, int axis, float& min,
                                                    float& preferred, float& flexible) const {
    if (childControl[axis]) {
        min = LayoutUtility::GetMinSize(child, axis);
        preferred = LayoutUtility::GetPreferredSize(child, axis);
        flexible = LayoutUtility::GetFlexibleSize(child, axis);
    } else {
        // The present size serves as both minimum and preferred, so such a child is not squeezed.
        // Forced expansion can still give it a flexible share, which becomes room around it.
        const Vector2 size = child.GetSize();
        min = preferred = axis == 0 ? size.x : size.y;
        flexible = 0;
    }
    if (childForceExpand[axis]) flexible = std::max(flexible, 1.0f);
}

void HorizontalOrVerticalLayoutGroup::CalculateLayoutInput() {
    GatherChildren();
    CalcAlongAxis(0);
    CalcAlongAxis(1);
}

void HorizontalOrVerticalLayoutGroup::SetLayout() {
    GatherChildren();
    SetChildrenAlongAxis(0);
    SetChildrenAlongAxis(1);
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis) {
    const float pad = axis == 0 ? padding.Horizontal() : padding.Vertical();
    // True for the axis at right angles to the line: axis 1 for a row, axis 0 for a column.
    const bool across = isVertical != (axis == 1);
    float totalMin = pad, totalPreferred = pad, totalFlexible = 0;
    for (RectTransform* child : children) {
        float min, preferred, flexible;
        GetChildSizes(*child, axis, min, preferred, flexible);
        if (across) {
            totalMin = std::max(min + pad, totalMin);
            totalPreferred = std::max(preferred + pad, totalPreferred);
            totalFlexible = std::max(flexible, totalFlexible);
        } else {
            totalMin += min + spacing;
            totalPreferred += preferred + spacing;
            totalFlexible += flexible;
        }
    }
    // The loop adds a spacing after each child, one more than there are gaps, so the last is taken
    // off. With no children the total is just the padding.
    if (!across && !children.empty()) {
        totalMin -= spacing;
        totalPreferred -= spacing;
    }
    SetTotals(axis, totalMin, std::max(totalMin, totalPreferred), totalFlexible);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis) {
    const float size = axis == 0 ? GetRect().GetSize().x : GetRect().GetSize().y;
    const float pad = axis == 0 ? padding.Horizontal() : padding.Vertical();
    const bool across = isVertical != (axis == 1);
    if (across) {
        const float inner = size - pad;
        for (RectTransform* child : children) {
            float min, preferred, flexible;
            GetChildSizes(*child, axis, min, preferred, flexible);
            // With inner 80, minimum 20 and preferred 50, a rigid child gets 50 and a flexible one
            // 80. A child whose minimum exceeds inner keeps its minimum and overflows.
            const float required = Mathf::Clamp(inner, min, flexible > 0 ? size : preferred);
            const float start = GetStartOffset(axis, required);
            if (childControl[axis]) {
                SetChildAlongAxis(*child, axis, start, required);
            } else {
                const float current = axis == 0 ? child->GetSize().x : child->GetSize().y;
                // The child keeps its size and is aligned within its slot: a slot of 80 and a size
                // of 50, centred, move it by 15.
                SetChildAlongAxis(*child, axis, start + (required - current) * GetAlignmentOnAxis(axis));
            }
        }
        return;
    }
    float pos = axis == 0 ? padding.left : padding.top;
    float flexMultiplier = 0;
    const float surplus = size - GetPreferred(axis);
    // Space beyond the preferred total either shifts the whole line, when nothing is flexible, or
    // is split by weight: 60 spare over a flexible total of 3 gives 20 per unit. The padding is
    // subtracted because GetStartOffset adds it again.
    if (surplus > 0) {
        if (GetFlexible(axis) == 0)
            pos = GetStartOffset(axis, GetPreferred(axis) - pad);
        else
            flexMultiplier = surplus / GetFlexible(axis);
    }
    float minMaxLerp = 0;
    // Below the preferred total the children shrink in step: size 150 between minimum 100 and
    // preferred 200 gives 0.5, halfway between each child's two sizes. The test above avoids
    // dividing by zero.
    if (GetMin(axis) != GetPreferred(axis))
        minMaxLerp = Mathf::Clamp01((size - GetMin(axis)) / (GetPreferred(axis) - GetMin(axis)));
    for (RectTransform* child : children) {
        float min, preferred, flexible;
        GetChildSizes(*child, axis, min, preferred, flexible);
        const float childSize = Mathf::LerpUnclamped(min, preferred, minMaxLerp) + flexible * flexMultiplier;
        if (childControl[axis]) {
            SetChildAlongAxis(*child, axis, pos, childSize);
        } else {
            const float current = axis == 0 ? child->GetSize().x : child->GetSize().y;
            SetChildAlongAxis(*child, axis, pos + (childSize - current) * GetAlignmentOnAxis(axis));
        }
        pos += childSize + spacing;
    }
}

}  // namespace engine
