/*
 * Supplies the geometry that the concrete groups share: the list of enabled groups, the children
 * to arrange, alignment offsets and the writing of positions. A group must call GatherChildren
 * before it reads children, as the raw pointers are refreshed only there. Offsets count from the
 * left and top edges; SetChildAlongAxis turns them into anchored positions, where y points up.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
RenderList<LayoutGroup> groups;
}

const RenderList<LayoutGroup>& LayoutGroup::All() {
    return groups;
}

LayoutGroup::LayoutGroup(const LayoutGroup& other)
    : Component(other), padding(other.padding), childAlignment(other.childAlignment) {}

void LayoutGroup::OnEnable() {
    groups.Add(this, slot);
}
void LayoutGroup::OnDisable() {
    groups.Remove(slot);
}

RectTransform& LayoutGroup::GetRect() const {
    if (auto* rt = RectTransform::Of(GetGameObject())) return *rt;
    return GetGameObject().AddComponent<RectTransform>();
}

void LayoutGroup::GatherChildren() {
    children.clear();
    for (const auto& child : GetGameObject().Children()) {
        auto* rt = RectTransform::Of(*child);
        if (rt && !LayoutUtility::IsIgnored(*rt)) children.push_back(rt);
    }
}

float LayoutGroup::GetAlignmentOnAxis(int axis) const {
    // The enum runs in rows of three: MiddleRight is 5, so 5 % 3 = 2 gives 1.0 across and 5 / 3 =
    // 1 gives 0.5 down.
    const int a = static_cast<int>(childAlignment);
    return axis == 0 ? static_cast<float>(a % 3) * 0.5f : static_cast<float>(a / 3) * 0.5f;
}

float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
    const float required =
        requiredSpaceWithoutPadding + (axis == 0 ? padding.Horizontal() : padding.Vertical());
    const float available = axis == 0 ? GetRect().GetSize().x : GetRect().GetSize().y;
    // Negative when the content is too large: 100 available and 140 required, centred, start 20
    // before the padding edge.
    const float surplus = available - required;
    return (axis == 0 ? padding.left : padding.top) + surplus * GetAlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float size) {
    // With both anchors on one point the size delta equals the size, so they are set first.
    child.SetAnchors({0, 1}, {0, 1});
    Vector2 delta = child.GetSizeDelta();
    if (axis == 0)
        delta.x = size;
    else
        delta.y = size;
    child.SetSizeDelta(delta);
    // Comes after the size is written, because the position depends on it.
    SetChildAlongAxis(child, axis, pos);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos) {
    child.SetAnchors({0, 1}, {0, 1});
    Vector2 a = child.GetAnchoredPosition();
    const Vector2 size = child.GetSize();
    // The anchored position locates the pivot: pos 10, size 40 and pivot 0.5 give x = 30 or y =
    // -30.
    if (axis == 0)
        a.x = pos + size.x * child.GetPivot().x;
    else
        a.y = -pos - size.y * (1 - child.GetPivot().y);
    child.SetAnchoredPosition(a);
}

void LayoutGroup::SetTotals(int axis, float min, float preferred, float flexible) {
    totalMin[axis] = min;
    totalPreferred[axis] = preferred;
    totalFlexible[axis] = flexible;
}

}  // namespace engine
