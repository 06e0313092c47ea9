#pragma once
// Fades its object out (and makes it untouchable) when the overlay asks all UI to step aside for a
// full-screen sequence, and back in afterwards. Listens only while enabled, and only to an overlay that
// existed when it was enabled. A component on a UI object.
#include "engine/events/EventHandle.h"
#include "engine/scene/Component.h"

class HideUIListen : public engine::Component {
  public:
    // Adds a canvas group when there is none; it turns non-interactable and fades to 0 in 0.25 s.
    void HideAllUI();
    // Fades an existing canvas group to 1 in 0.25 s, then makes it interactable; without one, nothing.
    void ShowAllUI();

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    engine::EventHandle hideHandle, showHandle;
};
