/*
 * Answers size queries for one element and one axis by asking its parts in a fixed order and
 * taking the first that has a value. A negative value on a LayoutElement means not set, so an
 * element may fix its width and leave its height to the group or graphic. Nothing is cached here;
 * each call reads the parts afresh.
 */
#include "engine/ui/LayoutUtility.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
// A disabled element counts as absent, so its sizes and its ignore flag both stop applying.
const LayoutElement* ElementOf(const RectTransform& rect) {
    const auto* e = rect.GetParts().layoutElement.Get();
    return e && e->IsEnabled() ? e : nullptr;
}
const LayoutGroup* GroupOf(const RectTransform& rect) {
    const auto* g = rect.GetParts().layoutGroup.Get();
    return g && g->IsEnabled() ? g : nullptr;
}
Vector2 NaturalSize(const RectTransform& rect) {
    Graphic* g = rect.GetParts().graphic.Get();
    return g && g->IsEnabled() ? g->GetPreferredSize() : Vector2{0, 0};
}
float Axis(Vector2 v, int axis) {
    return axis == 0 ? v.x : v.y;
}
}  // namespace

bool LayoutUtility::IsIgnored(const RectTransform& rect) {
    if (!rect.GetGameObject().IsActiveSelf()) return true;
    const LayoutElement* e = ElementOf(rect);
    return e && e->GetIgnoreLayout();
}

float LayoutUtility::GetMinSize(const RectTransform& rect, int axis) {
    if (const LayoutElement* e = ElementOf(rect)) {
        const float v = axis == 0 ? e->GetMinWidth() : e->GetMinHeight();
        if (v >= 0) return v;
    }
    // The graphic is not asked: a text or sprite has a minimum of 0 unless an element or group
    // gives one.
    if (const LayoutGroup* g = GroupOf(rect)) return g->GetMin(axis);
    return 0;
}

float LayoutUtility::GetPreferredSize(const RectTransform& rect, int axis) {
    float preferred = 0;
    const LayoutElement* e = ElementOf(rect);
    const float set = e ? (axis == 0 ? e->GetPreferredWidth() : e->GetPreferredHeight()) : -1;
    if (set >= 0)
        preferred = set;
    else if (const LayoutGroup* g = GroupOf(rect))
        preferred = g->GetPreferred(axis);
    else
        preferred = Axis(NaturalSize(rect), axis);
    // With a preferred width of 50 and a minimum of 80 the result is 80.
    return std::max(preferred, GetMinSize(rect, axis));
}

float LayoutUtility::GetFlexibleSize(const RectTransform& rect, int axis) {
    if (const LayoutElement* e = ElementOf(rect)) {
        const float v = axis == 0 ? e->GetFlexibleWidth() : e->GetFlexibleHeight();
        if (v >= 0) return v;
    }
    if (const LayoutGroup* g = GroupOf(rect)) return g->GetFlexible(axis);
    return 0;
}

}  // namespace engine
