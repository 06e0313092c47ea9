#pragma once
// Moves its rectangle's top edge down by the safe area's lower edge (in pixels) once, when it starts; the
// lower edge, not the notch at the top, as the screens were laid out for. A component on a UI object.
#include "engine/scene/Component.h"

class SafeAreaFilter : public engine::Component {
  public:
    void DistanceSafeArea();

  protected:
    void Start() override { DistanceSafeArea(); }
};
