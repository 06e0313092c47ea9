#pragma once
// On screens taller than 1.86 (height / width) the canvas scaler of its object matches width and height
// equally, so tall phones do not crop the sides; other screens keep the scaler as set. Runs once, when it
// starts. A component beside an engine::CanvasScaler.
#include "engine/scene/Component.h"

class CanvasScaleSetter : public engine::Component {
  public:
    static constexpr float kTallAspect = 1.86f;

  protected:
    void Start() override;
};
