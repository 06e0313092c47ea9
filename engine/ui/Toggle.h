#pragma once
// An on/off switch: a click flips it, shows or hides its graphic (the check mark) and tells
// onValueChanged subscribers the new value. A component on a UI object.
#include "engine/events/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Toggle final : public Selectable, public PointerClickHandler {
  public:
    Toggle() = default;
    Toggle(const Toggle& other) : Selectable(other), isOn(other.isOn), graphic(other.graphic) {}

    bool GetIsOn() const { return isOn; }
    // Notifies when the value changes.
    void SetIsOn(bool value);
    void SetIsOnWithoutNotify(bool value);
    Graphic* GetGraphic() const { return graphic.Get(); }
    void SetGraphic(Graphic* value);
    Event<bool>& OnValueChanged() { return onValueChanged; }

    void OnPointerClick(PointerEventData& data) override;

  protected:
    void RemapReferences(const CloneMap& map) override;

  private:
    void ShowGraphic();

    bool isOn = false;
    Ref<Graphic> graphic;
    Event<bool> onValueChanged;
};

}  // namespace engine
