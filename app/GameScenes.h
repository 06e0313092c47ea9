#pragma once
// Registers the game's three scenes ("Loading", "Menu", "GamePlay") with their builders.
#include "engine/scene/SceneManager.h"

namespace app {

void RegisterGameScenes(engine::SceneManager& scenes);

}  // namespace app
