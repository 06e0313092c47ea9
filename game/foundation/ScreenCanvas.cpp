/*
 * Turns an existing object into the root of a screen-space layout by attaching its scaler, canvas
 * and optional raycaster, then hands back the canvas for the caller to adjust.
 */
#include "game/foundation/ScreenCanvas.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectTransform.h"

namespace screen_canvas {

engine::Canvas& Make(engine::GameObject& root, const std::string& sortingLayer, int sortingOrder,
                     bool takesPointer) {
    // Adds a rect only where the object lacks one, so a root that arrives with its own layout
    // keeps it.
    if (!engine::RectTransform::Of(root)) root.AddComponent<engine::RectTransform>();
    auto& scaler = root.AddComponent<engine::CanvasScaler>();
    scaler.SetUiScaleMode(engine::CanvasScaleMode::ScaleWithScreenSize);
    scaler.SetReferenceResolution({1080, 1920});
    scaler.SetMatchWidthOrHeight(0.5f);
    auto& canvas = root.AddComponent<engine::Canvas>();
    canvas.SetSortingLayerName(sortingLayer);
    canvas.SetSortingOrder(sortingOrder);
    if (takesPointer) root.AddComponent<engine::GraphicRaycaster>();
    return canvas;
}

}  // namespace screen_canvas
