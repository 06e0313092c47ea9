#pragma once
// Builds the loading scene "Loading": the long-lived managers and the loading screen with its fill bar,
// whose LoadingController runs the start-up sequence. Stateless; registered under the scene's name.
#include "engine/scene/Scene.h"

namespace app {

class LoadingScene {
  public:
    static constexpr int sortingOrder = 10000;  // over the first home scene until it destroys the screen
    static void Build(engine::Scene& scene);
};

}  // namespace app
