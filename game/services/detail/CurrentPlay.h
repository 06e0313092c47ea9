#pragma once
// What analytics records and events read of the player's state at the moment they are made.
#include <string>

#include "game/economy/LifeManager.h"
#include "game/foundation/Configs.h"
#include "game/story/StoriesManager.h"

namespace services_detail {

// The lives count, 0 before the lives service exists.
inline int CurrentLives() {
    return LifeManager::Instance ? LifeManager::Instance->currentEnergy : 0;
}
inline int CurrentLevel() {
    return Configs::LevelIndex + 1;
}
inline std::string CurrentStory() {
    return StoriesManager::CurrentChapterName();
}

}  // namespace services_detail
