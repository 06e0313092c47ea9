/*
 * Computes a rectangle on demand from a cached parent rectangle, the anchors, the pivot and the
 * size delta. Reads first sync that cache to the current parent. A setter that changes the shape
 * hands the new rectangle to the children, which keep their anchored positions and pass the change
 * on if their own rectangle changed. The anchored position is derived from the cached parent
 * rectangle, the anchors and the pivot, so code that changes one of these must read it first.
 */
#include "engine/ui/RectTransform.h"

#include <typeinfo>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectMask2D.h"

namespace engine {

// The cached parts also stay at their defaults, so the copy looks up its own components instead of
// pointing at the original's.
RectTransform::RectTransform(const RectTransform& other)
    : Component(other),
      anchorMin(other.anchorMin),
      anchorMax(other.anchorMax),
      pivot(other.pivot),
      sizeDelta(other.sizeDelta) {}
// A clone re-reads its parent's rectangle on first use: its parent is another object.

RectTransform* RectTransform::Of(const GameObject& object) {
    // Almost always the component right after the Transform; RectTransform is final, so a typeid match is
    // exact and, for the same type, a pointer comparison.
    for (const auto& c : object.Components())
        if (typeid(*c) == typeid(RectTransform)) return static_cast<RectTransform*>(c.get());
    return nullptr;
}

const UiParts& RectTransform::GetParts() const {
    const auto& components = GetGameObject().Components();
    // The component count and the last component's id form the cache key, so an unchanged list
    // costs two comparisons and no casts.
    const ObjectId last = components.empty() ? ObjectId{} : components.back()->GetInstanceId();
    if (components.size() == partsCount && last == partsLast) return parts;
    partsCount = components.size();
    partsLast = last;
    parts = {};
    for (const auto& up : components) {
        Component* c = up.get();
        // The first graphic and the first layout group win; for the other kinds a later component
        // replaces an earlier one.
        if (!parts.graphic)
            if (auto* g = dynamic_cast<Graphic*>(c)) parts.graphic = g;
        if (auto* x = dynamic_cast<Canvas*>(c)) parts.canvas = x;
        if (auto* x = dynamic_cast<CanvasGroup*>(c)) parts.group = x;
        if (auto* x = dynamic_cast<Mask*>(c)) parts.mask = x;
        if (auto* x = dynamic_cast<RectMask2D*>(c)) parts.rectMask = x;
        if (auto* x = dynamic_cast<LayoutElement*>(c)) parts.layoutElement = x;
        if (!parts.layoutGroup)
            if (auto* x = dynamic_cast<LayoutGroup*>(c)) parts.layoutGroup = x;
    }
    return parts;
}

RectTransform* RectTransform::GetParentRect() const {
    const GameObject* p = GetGameObject().GetParent();
    return p ? Of(*p) : nullptr;
}

void RectTransform::SyncParent() const {
    const GameObject* p = GetGameObject().GetParent();
    // Compares the parent object only; size changes of the same parent arrive through
    // OnParentRectChanged. Under a new parent the local position stays, so the anchored position
    // may read differently afterwards.
    if (parentKnown && p == parentObject) return;
    parentObject = p;
    parentKnown = true;
    const RectTransform* pr = p ? Of(*p) : nullptr;
    parentRect = pr ? pr->GetRect() : Rect{};
}

Vector2 RectTransform::AnchorReference(const Rect& pr) const {
    // The pivot picks a point between the anchors: with anchors 0 and 1 and pivot 0.25, a parent
    // starting at x -200 and 400 wide gives -200 + 400 * 0.25 = -100.
    Vector2 a{anchorMin.x + (anchorMax.x - anchorMin.x) * pivot.x,
              anchorMin.y + (anchorMax.y - anchorMin.y) * pivot.y};
    return {pr.x + pr.width * a.x, pr.y + pr.height * a.y};
}

Rect RectTransform::GetRect() const {
    SyncParent();
    Vector2 size{parentRect.width * (anchorMax.x - anchorMin.x) + sizeDelta.x,
                 parentRect.height * (anchorMax.y - anchorMin.y) + sizeDelta.y};
    // The pivot is the local origin. A 400 wide parent, anchors 0 to 1 and a size delta of -20
    // give a width of 380, and pivot 0.5 puts x at -190.
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

Vector2 RectTransform::GetAnchoredPosition() const {
    SyncParent();
    Vector3 p = GetTransform().GetLocalPosition();
    return Vector2{p.x, p.y} - AnchorReference(parentRect);
}

void RectTransform::SetAnchoredPosition(Vector2 value) {
    SyncParent();
    Vector3 p = GetTransform().GetLocalPosition();
    Vector2 ref = AnchorReference(parentRect);
    Vector3 next{ref.x + value.x, ref.y + value.y, p.z};
    if (next == p) return;
    GetTransform().SetLocalPosition(next);
    // Children are not told: this rectangle is relative to its pivot, so a move leaves it the same
    // for them.
    ++rectVersion;
}

Vector3 RectTransform::GetAnchoredPosition3D() const {
    Vector2 a = GetAnchoredPosition();
    return {a.x, a.y, GetTransform().GetLocalPosition().z};
}

void RectTransform::SetAnchoredPosition3D(const Vector3& value) {
    Vector3 p = GetTransform().GetLocalPosition();
    if (p.z != value.z) GetTransform().SetLocalPosition({p.x, p.y, value.z});
    SetAnchoredPosition({value.x, value.y});
}

template <typename F>
void RectTransform::Rearrange(F&& change) {
    // Read under the old anchors and pivot; this also syncs parentRect for the steps after the
    // change.
    Vector2 anchored = GetAnchoredPosition();
    change();
    Vector3 p = GetTransform().GetLocalPosition();
    Vector2 ref = AnchorReference(parentRect);
    GetTransform().SetLocalPosition({ref.x + anchored.x, ref.y + anchored.y, p.z});
    ++rectVersion;
    PropagateToChildren();
}

void RectTransform::SetAnchorMin(Vector2 value) {
    if (value == anchorMin) return;
    Rearrange([&] { anchorMin = value; });
}

void RectTransform::SetAnchorMax(Vector2 value) {
    if (value == anchorMax) return;
    Rearrange([&] { anchorMax = value; });
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    if (min == anchorMin && max == anchorMax) return;
    Rearrange([&] {
        anchorMin = min;
        anchorMax = max;
    });
}

void RectTransform::SetPivot(Vector2 value) {
    if (value == pivot) return;
    // The anchored position belongs to the pivot: the pivot stays put and the rectangle moves around it.
    Rearrange([&] { pivot = value; });
}

void RectTransform::SetSizeDelta(Vector2 value) {
    if (value == sizeDelta) return;
    // Under stretched anchors the anchor reference does not depend on the size, so the anchored position is
    // kept by keeping the local position.
    sizeDelta = value;
    ++rectVersion;
    PropagateToChildren();
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    SyncParent();
    Vector2 d = sizeDelta;
    // Solves GetRect's size formula for the size delta: a width of 100 in a 400 wide parent with
    // anchors 0 to 1 needs -300.
    if (axis == 0)
        d.x = size - parentRect.width * (anchorMax.x - anchorMin.x);
    else
        d.y = size - parentRect.height * (anchorMax.y - anchorMin.y);
    SetSizeDelta(d);
}

Vector2 RectTransform::GetOffsetMin() const {
    return GetAnchoredPosition() - Vector2::Scale(sizeDelta, pivot);
}

Vector2 RectTransform::GetOffsetMax() const {
    return GetAnchoredPosition() + Vector2::Scale(sizeDelta, Vector2{1 - pivot.x, 1 - pivot.y});
}

void RectTransform::SetOffsetMin(Vector2 value) {
    // Moves the lower-left corner and leaves the upper-right one. With size delta 100, pivot 0.5
    // and anchored position 0 the minimum is -50; setting -30 gives offset 20, size delta 80 and
    // position 10, so the maximum stays 50.
    Vector2 offset = value - GetOffsetMin();
    Vector2 anchored = GetAnchoredPosition();
    SetSizeDelta(sizeDelta - offset);
    SetAnchoredPosition(anchored + Vector2::Scale(offset, Vector2{1 - pivot.x, 1 - pivot.y}));
}

void RectTransform::SetOffsetMax(Vector2 value) {
    Vector2 offset = value - GetOffsetMax();
    Vector2 anchored = GetAnchoredPosition();
    SetSizeDelta(sizeDelta + offset);
    SetAnchoredPosition(anchored + Vector2::Scale(offset, pivot));
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
    Rect r = GetRect();
    return {Vector3{r.x, r.y, 0}, Vector3{r.x, r.YMax(), 0}, Vector3{r.XMax(), r.YMax(), 0},
            Vector3{r.XMax(), r.y, 0}};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    auto c = GetLocalCorners();
    const Matrix4x4& m = GetTransform().LocalToWorldMatrix();
    for (Vector3& v : c) v = m.MultiplyPoint3x4(v);
    return c;
}

void RectTransform::OnParentRectChanged(const Rect& newParentRect) {
    SyncParent();
    if (newParentRect == parentRect) return;
    // This and the old rectangle are computed from parentRect, so both must be read before it is
    // replaced.
    Vector2 anchored = GetAnchoredPosition();
    Rect oldRect = GetRect();
    parentRect = newParentRect;
    Vector3 p = GetTransform().GetLocalPosition();
    Vector2 ref = AnchorReference(parentRect);
    Vector3 next{ref.x + anchored.x, ref.y + anchored.y, p.z};
    if (next != p) GetTransform().SetLocalPosition(next);
    ++rectVersion;
    // An element whose anchors coincide keeps its size, so its subtree need not be visited.
    if (GetRect() != oldRect) PropagateToChildren();
}

void RectTransform::PropagateToChildren() {
    Rect mine = GetRect();
    for (const auto& child : GetGameObject().Children())
        if (auto* rt = Of(*child)) {
            rt->SyncParent();
            rt->OnParentRectChanged(mine);
        }
}

}  // namespace engine
