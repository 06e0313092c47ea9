#pragma once
// The hide and show listener of a skeletal-animation graphic: it subscribes to the overlay's hide-all and
// show-all events like HideUIListen. Fading the graphic's alpha waits for the skeleton runtime; until it
// lands an object has no such graphic and the requests change nothing. A component on the graphic's object.
#include "engine/events/EventHandle.h"
#include "engine/scene/Component.h"

class HideUISpineListen : public engine::Component {
  public:
    void HideAllUI() {}
    void ShowAllUI() {}
    bool IsListening() const { return listening; }

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    engine::EventHandle hideHandle, showHandle;
    bool listening = false;
};
