#pragma once
// Destroys its object one second of game time after it starts: short-lived effects clean up after
// themselves. A component on the effect's root.
#include "engine/scene/Component.h"
#include "engine/task/Task.h"

class AutoDestroy : public engine::Component {
  protected:
    void Start() override;

  private:
    engine::Task<> DestroyLater();
};
