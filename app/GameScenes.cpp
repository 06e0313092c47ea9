#include "app/GameScenes.h"

#include "app/GamePlayScene.h"

namespace app {

void RegisterGameScenes(engine::SceneManager& scenes) {
    // The start-up and home scenes come with their subsystems; until then they start empty.
    for (const char* name : {"Loading", "Menu"}) scenes.RegisterScene(name, [](engine::Scene&) {});
    GamePlayScene::RegisterContent();
    scenes.RegisterScene("GamePlay", &GamePlayScene::Build);
}

const std::vector<std::string>& GameSceneNames() {
    static const std::vector<std::string> names{"Loading", "Menu", "GamePlay"};
    return names;
}

}  // namespace app
