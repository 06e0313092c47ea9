#pragma once
// Sets the render queue of its object's mesh renderer (on the renderer's own material copy), once, when it
// starts: a world effect drawn before or after the transparent objects around it. A component beside an
// engine::MeshRenderer.
#include "engine/scene/Component.h"

class RenderQueueSorting : public engine::Component {
  public:
    int renderQueue = 2500;

  protected:
    void Start() override;
};
