#include "app/GameScenes.h"

#include "app/GamePlayScene.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "game/economy/HeaderBar.h"
#include "game/economy/HeaderUIManager.h"
#include "game/economy/LifeManager.h"
#include "game/economy/popups/DailyRewardController.h"
#include "game/economy/popups/FreeLivePopUpController.h"
#include "game/economy/popups/LivesPocketPanel.h"
#include "game/foundation/UiManager.h"
#include "game/services/LogEventTracking.h"
#include "platform/ui/OverlayKit.h"

namespace app {

void RegisterGameScenes(engine::SceneManager& scenes) {
    // The start-up and home scenes come with their subsystems; until then the home scene shows only its
    // header bar.
    scenes.RegisterScene("Loading", [](engine::Scene&) {});
    scenes.RegisterScene("Menu", [](engine::Scene&) {
        LifeManager::CreateForRun();
        if (!UiManager::instance) engine::GameObject::Create("UiManager").AddComponent<UiManager>();
        platform::OverlayKit::EnsureEventSystem();
        HeaderBar::BuildOnOwnCanvas();
        engine::GameObject& backdrop =
            platform::OverlayKit::RootCanvas("Backdrop", -1, engine::CanvasScaleMode::ScaleWithScreenSize);
        backdrop.GetComponent<engine::Canvas>()->SetSortingLayerName("Default");
        engine::RectTransform& fill = platform::OverlayKit::Stretch("Fill", backdrop.GetTransform());
        platform::OverlayKit::Fill(fill, engine::Color{0.80f, 0.90f, 1.0f}).SetRaycastTarget(false);
    });
    GamePlayScene::RegisterContent();
    LivesPocketPanel::RegisterPrefab();
    DailyRewardController::RegisterPrefab();
    FreeLivePopUpController::RegisterPrefab();
    HeaderUIManager::openLivesPopup = [] {
        UiManager* ui = UiManager::instance.Get();
        if (ui && !LivesPocketPanel::Instance()) ui->ShowOutOfLive().Forget();
    };
    UiManager::outOfLivesEvent = &LogEventTracking::normal_out_of_lives;
    scenes.RegisterScene("GamePlay", &GamePlayScene::Build);
}

}  // namespace app
