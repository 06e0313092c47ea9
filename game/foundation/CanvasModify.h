#pragma once
// Lifts a widget above masks and dimming by giving it a canvas of its own on the "Vfx" layer, puts it back,
// or strips that canvas again; tutorials, the header and the crown challenge spotlight widgets with it.
// A component on the widget's object.
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"

class CanvasModify : public engine::Component {
  public:
    engine::Ref<engine::Canvas> canvas;
    engine::Ref<engine::GraphicRaycaster> raycaster;
    int oldLayer = 0;             // the sorting order UnHightLight restores
    std::string oldSortingLayer;  // the sorting layer UnHightLight restores

    // Takes the object's canvas, or adds one, remembering its order and layer; adds a raycaster if unset.
    void CheckNullCanvas();
    // Moves the canvas to the layer, which then becomes the one to restore.
    void SetSortingLayer(const std::string& sortingLayer);
    void HightLight();
    // Back to the remembered order and layer; override sorting stays on.
    void UnHightLight();
    // Removes the raycaster and the canvas, also one that was on the object before.
    void DissableCanvas();

  protected:
    void Start() override { CheckNullCanvas(); }
};
