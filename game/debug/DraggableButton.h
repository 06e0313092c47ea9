#pragma once
// The debug panel's floating button: drag it anywhere; a tap without a drag opens the panel. A component on
// the button's UI object.
#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"
#include "engine/ui/PointerHandlers.h"

class DraggableButton : public engine::Component,
                        public engine::PointerDownHandler,
                        public engine::PointerUpHandler,
                        public engine::DragHandler {
  public:
    bool isDragging = false;
    engine::Vector2 initialPosition;

    void OnPointerDown(engine::PointerEventData& data) override;
    void OnDrag(engine::PointerEventData& data) override;
    void OnPointerUp(engine::PointerEventData& data) override;

  protected:
    void Start() override;

  private:
    void OpenPopup();
};
