#include "app/GameScenes.h"

#include "app/GamePlayScene.h"
#include "game/foundation/UiManager.h"
#include "game/services/LogEventTracking.h"

namespace app {

void RegisterGameScenes(engine::SceneManager& scenes) {
    // The start-up and home scenes come with their subsystems; until then they start empty.
    for (const char* name : {"Loading", "Menu"}) scenes.RegisterScene(name, [](engine::Scene&) {});
    GamePlayScene::RegisterContent();
    UiManager::outOfLivesEvent = &LogEventTracking::normal_out_of_lives;
    scenes.RegisterScene("GamePlay", &GamePlayScene::Build);
}

}  // namespace app
