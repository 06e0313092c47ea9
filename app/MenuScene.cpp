#include "app/MenuScene.h"

#include <string>

#include "engine/render/Camera.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/economy/HeaderBar.h"
#include "game/economy/LifeManager.h"
#include "game/foundation/Configs.h"
#include "game/foundation/LoadingController.h"
#include "game/foundation/SavedProgressNotice.h"
#include "game/foundation/TGlobal.h"
#include "game/foundation/ZorvManager.h"
#include "platform/ui/OverlayKit.h"

namespace app {

namespace {

using engine::Color;
using platform::OverlayKit;

const Color kInk{0.30f, 0.18f, 0.45f};

// The home scene's arrival: the loading screen after start-up, the splash after a change.
class HomeArrival final : public engine::Component {
  protected:
    void Start() override {
        if (LoadingController* loading = LoadingController::instance.Get()) {
            loading->HideLoadingScene();
            SavedProgressNotice::ShowOnceIfLost();
            return;
        }
        if (ZorvManager* overlay = ZorvManager::Instance.Get()) overlay->HideSceneSplash(nullptr);
    }
};

void Play() {
    ZorvManager* overlay = ZorvManager::Instance.Get();
    if (!overlay) return;
    Configs::CurrentGamePlayId = TGlobal::CreateGamePlayId();
    overlay->LoadSceneSplash("GamePlay").Forget();
}

}  // namespace

void MenuScene::Build(engine::Scene&) {
    engine::GameObject& cam = engine::GameObject::Create("Main Camera");
    auto& camera = cam.AddComponent<engine::Camera>();
    camera.SetMain(true);
    camera.SetBackgroundColor(Color{0.99f, 0.93f, 0.86f});

    engine::GameObject& root = engine::GameObject::Create("Home");
    root.AddComponent<engine::RectTransform>();
    auto& scaler = root.AddComponent<engine::CanvasScaler>();
    scaler.SetUiScaleMode(engine::CanvasScaleMode::ScaleWithScreenSize);
    scaler.SetReferenceResolution({1080, 1920});
    scaler.SetMatchWidthOrHeight(0.5f);
    auto& canvas = root.AddComponent<engine::Canvas>();
    canvas.SetRenderMode(engine::RenderMode::ScreenSpaceOverlay);
    canvas.SetSortingLayerName("UI");
    root.AddComponent<engine::GraphicRaycaster>();
    root.AddComponent<HomeArrival>();
    engine::Transform& t = root.GetTransform();

    OverlayKit::Fill(OverlayKit::Stretch("Backdrop", t), Color{0.99f, 0.93f, 0.86f}).SetRaycastTarget(false);
    engine::RectTransform& badge = OverlayKit::Rect("LevelBadge", t, {0.5f, 0.55f}, {0, 0}, {640, 260});
    OverlayKit::ShadowBehind(badge, 70, 40, 14, Color{0.25f, 0.12f, 0.35f, 0.3f});
    OverlayKit::Rounded(badge, 70, Color{0.58f, 0.44f, 0.84f}).SetRaycastTarget(false);
    platform::LabelStyle style;
    style.fontSize = 110;
    style.outline = kInk;
    style.outlineWidth = 0.25f;
    engine::RectTransform& level = OverlayKit::Stretch("txtLevel", badge.GetTransform(), 20);
    OverlayKit::Label(
        level,
        TGlobal::GetLocalizedString("Zorv", "level", "") + " " + std::to_string(Configs::LevelIndex + 1),
        style)
        .SetRaycastTarget(false);

    style.fontSize = 84;
    engine::Button& play =
        OverlayKit::PillButton("btnPlay", t, {0.5f, 0.3f}, {0, 0}, {520, 190}, Color{0.40f, 0.80f, 0.55f},
                               TGlobal::GetLocalizedString("Zorv", "play", ""), style);
    (void)play.OnClick().Add(&Play);

    // Entered directly (--scene Menu) the loading scene's lives service is missing.
    LifeManager::CreateForRun();
    HeaderBar::BuildOnOwnCanvas();
}

}  // namespace app
