#include "app/GameScenes.h"

#include "game/gameplay/GamePlayScene.h"

namespace app {

void RegisterGameScenes(engine::SceneManager& scenes) {
    // The subsystems fill these as they land; until then each scene starts empty.
    for (const char* name : {"Loading", "Menu"}) scenes.RegisterScene(name, [](engine::Scene&) {});
    GamePlayScene::RegisterContent();
    scenes.RegisterScene("GamePlay", &GamePlayScene::Build);
}

}  // namespace app
