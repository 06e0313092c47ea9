#include "game/services/EventData_Match.h"

#include "game/economy/LifeManager.h"
#include "game/foundation/Configs.h"
#include "game/story/StoriesManager.h"

EventData_Match::EventData_Match()
    : GamePlayId(Configs::CurrentGamePlayId),
      Level(Configs::LevelIndex + 1),
      NumLives(LifeManager::Instance ? LifeManager::Instance->currentEnergy : 0),
      Story(StoriesManager::CurrentChapterName()) {}
