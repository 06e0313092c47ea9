#pragma once
// Builds the home scene "Menu" until the home screen arrives with its own issue: a backdrop, the current
// level and a Play button that changes to the level behind the splash. On arrival it uncovers itself: the
// first time after start-up by destroying the loading screen, later by hiding the splash. Stateless.
#include "engine/scene/Scene.h"

namespace app {

class MenuScene {
  public:
    static void Build(engine::Scene& scene);
};

}  // namespace app
