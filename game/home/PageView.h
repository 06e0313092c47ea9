#pragma once
// One page of the home pager: its rectangle, sized to the page size, and the group the pager fades.
#include "engine/scene/Ref.h"

namespace engine {
class CanvasGroup;
class RectTransform;
}  // namespace engine

struct PageView {
    engine::Ref<engine::RectTransform> rectTransform;
    engine::Ref<engine::CanvasGroup> canvasGroup;
};
