/*
 * Gives a widget its own canvas and switches that canvas between the "Vfx" layer and its
 * remembered place. SetSortingLayer and HightLight obtain the canvas on demand through
 * CheckNullCanvas, while UnHightLight does nothing without one.
 */
#include "game/foundation/CanvasModify.h"

#include "engine/scene/SceneManager.h"

void CanvasModify::CheckNullCanvas() {
    // Order and layer are recorded only when a canvas is bound, so calling HightLight twice does
    // not overwrite them with the highlighted values.
    if (!canvas) {
        engine::Canvas* own = GetComponent<engine::Canvas>();
        canvas = own ? own : &GetGameObject().AddComponent<engine::Canvas>();
        oldLayer = canvas->GetSortingOrder();
        oldSortingLayer = canvas->GetSortingLayerName();
    }
    if (!raycaster) raycaster = GetGameObject().AddComponent<engine::GraphicRaycaster>();
}

void CanvasModify::SetSortingLayer(const std::string& sortingLayer) {
    CheckNullCanvas();
    canvas->SetSortingLayerName(sortingLayer);
    oldLayer = canvas->GetSortingOrder();
    oldSortingLayer = canvas->GetSortingLayerName();
}

void CanvasModify::HightLight() {
    CheckNullCanvas();
    canvas->SetOverrideSorting(true);
    canvas->SetSortingOrder(1);
    canvas->SetSortingLayerName("Vfx");
}

void CanvasModify::UnHightLight() {
    if (!canvas) return;
    canvas->SetSortingOrder(oldLayer);
    canvas->SetSortingLayerName(oldSortingLayer);
}

void CanvasModify::DissableCanvas() {
    if (raycaster) engine::Destroy(*raycaster);
    if (canvas) engine::Destroy(*canvas);
    // With both references reset, UnHightLight does nothing and the next CheckNullCanvas looks for
    // a canvas again.
    raycaster.Reset();
    canvas.Reset();
}
