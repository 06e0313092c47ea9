#pragma once
// Registers the game's three scenes ("Loading", "Menu", "GamePlay") with their builders.
#include <string>
#include <vector>

#include "engine/scene/SceneManager.h"

namespace app {

void RegisterGameScenes(engine::SceneManager& scenes);
// The names RegisterGameScenes registers, in start order: what --scene may name.
const std::vector<std::string>& GameSceneNames();

}  // namespace app
