/*
 * Registers the tutorial templates first, then connects the level tutorials to the screens.
 */
#include "app/Tutorials.h"

#include "engine/ui/Button.h"
#include "game/home/RoadMapController.h"
#include "game/story/TutorialStartNewGame.h"
#include "game/story/tutorials/LevelTutorials.h"

namespace app {

void RegisterTutorials() {
    TutorialStartNewGame::RegisterPrefab();
    TutorialStartNewGame::btnPlay = []() -> engine::GameObject* {
        // Looked up on each call, as the road map comes and goes with the home scene; null without
        // one.
        RoadMapController* road = RoadMapController::Instance();
        engine::Button* play = road ? road->PlayButton() : nullptr;
        return play ? &play->GetGameObject() : nullptr;
    };
    LevelTutorials::RegisterPrefabs();
    LevelTutorials::Connect();
}

}  // namespace app
