#pragma once
// A pressable element: a click (down and up over it, no drag between) invokes every onClick subscriber,
// while the button is enabled, active and interactable (its own flag and the canvas groups above). A copy
// (Instantiate) keeps the settings; subscribers stay with the original. A component on a UI object, usually
// beside its target image.
#include "engine/events/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Button final : public Selectable, public PointerClickHandler {
  public:
    Button() = default;
    Button(const Button& other) : Selectable(other) {}

    Event<>& OnClick() { return onClick; }
    void OnPointerClick(PointerEventData& data) override;

  private:
    Event<> onClick;
};

}  // namespace engine
