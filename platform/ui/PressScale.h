#pragma once
// Answers a press on the element at once: it shrinks a little while held and springs back on release, as
// the game's buttons do. A component on a button's object; it scales that object's Transform.
#include "engine/scene/Component.h"
#include "engine/ui/PointerHandlers.h"

namespace platform {

class PressScale final : public engine::Component,
                         public engine::PointerDownHandler,
                         public engine::PointerUpHandler,
                         public engine::PointerExitHandler {
  public:
    static constexpr float pressedScale = 0.93f;

    void OnPointerDown(engine::PointerEventData& data) override;
    void OnPointerUp(engine::PointerEventData& data) override;
    void OnPointerExit(engine::PointerEventData& data) override;

  protected:
    void OnDisable() override;

  private:
    void ScaleTo(float scale);
};

}  // namespace platform
