/*
 * Keeps the list of enabled fitters and resizes a fitter's rectangle to its content's minimum or
 * preferred size on each constrained axis.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
RenderList<ContentSizeFitter> fitters;
}

const RenderList<ContentSizeFitter>& ContentSizeFitter::All() {
    return fitters;
}

void ContentSizeFitter::OnEnable() {
    fitters.Add(this, slot);
}
void ContentSizeFitter::OnDisable() {
    fitters.Remove(slot);
}

void ContentSizeFitter::Apply() {
    auto* rt = RectTransform::Of(GetGameObject());
    if (!rt) return;
    const FitMode modes[2] = {horizontal, vertical};
    // Width (axis 0) is set before height is asked for, so content whose height depends on its
    // width is measured at the new one.
    for (int axis = 0; axis < 2; ++axis) {
        if (modes[axis] == FitMode::Unconstrained) continue;
        const float size = modes[axis] == FitMode::MinSize ? LayoutUtility::GetMinSize(*rt, axis)
                                                           : LayoutUtility::GetPreferredSize(*rt, axis);
        rt->SetSizeWithCurrentAnchors(axis, size);
    }
}

}  // namespace engine
