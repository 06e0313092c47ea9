#pragma once
// Builds the level scene "GamePlay": the camera above the board, the light, the floor and walls around the
// spawn box, the slot bar below the board on screen, the level session and the HUD with its goal labels.
// Stateless; the app registers Build under the scene's name. It stands above the gameplay and the HUD,
// the one place that puts them side by side.
#include "engine/scene/Scene.h"

namespace app {

class GamePlayScene {
  public:
    // Makes the level records, object templates and level backdrops loadable by address. Once per run,
    // with the asset system up.
    static void RegisterContent();
    static void Build(engine::Scene& scene);
};

}  // namespace app
