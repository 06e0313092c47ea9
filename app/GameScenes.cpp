#include "app/GameScenes.h"

namespace app {

void RegisterGameScenes(engine::SceneManager& scenes) {
    // The subsystems fill these as they land; until then each scene starts empty.
    for (const char* name : {"Loading", "Menu", "GamePlay"})
        scenes.RegisterScene(name, [](engine::Scene&) {});
}

}  // namespace app
