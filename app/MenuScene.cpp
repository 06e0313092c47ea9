/*
 * Assembles the home scene top down: camera and shared effect first, then the canvas with its
 * pages, then the managers, and last what a direct start lacks. The home page is built early
 * because the road map, crown widget, chests and offer buttons hang under it. The menu controller
 * comes before the builders that take its fields. Code that needs the menu or the Play button from
 * outside this pass looks it up through an instance at call time, so no pointer to a scene object
 * is kept here.
 */
#include "app/MenuScene.h"

#include <memory>
#include <string>

#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "game/chapter/StoryController.h"
#include "game/cinema/CinematicLayer.h"
#include "game/economy/HeaderBar.h"
#include "game/economy/HeaderUIManager.h"
#include "game/economy/LifeManager.h"
#include "game/events/CrownWidgetBuilder.h"
#include "game/events/HomeChests.h"
#include "game/events/LevelRacePanelBuilder.h"
#include "game/events/RewardItemBase.h"
#include "game/foundation/HideUIListen.h"
#include "game/foundation/SavedProgressNotice.h"
#include "game/foundation/ScreenCanvas.h"
#include "game/foundation/TextFontManager.h"
#include "game/gameplay/LevelsManager.h"
#include "game/home/CameraController.h"
#include "game/home/HomeOfferButtons.h"
#include "game/home/HomePages.h"
#include "game/home/MenuController.h"
#include "game/home/QuestItemDelivery.h"
#include "game/home/RoadMapController.h"
#include "game/home/StoryMaskController.h"
#include "game/home/VfxController.h"
#include "game/level_screens/BoostManager.h"
#include "game/level_screens/LevelInfoCanvas.h"
#include "game/story/StoriesManager.h"
#include "platform/ui/OverlayKit.h"

namespace app {

namespace {

using engine::Color;
using platform::OverlayKit;

const Color kPath{0.86f, 0.76f, 0.93f};

// The road map receives this before the menu controller is added, so the controller is looked up
// at the tap. Without one the tap does nothing.
void Play() {
    if (MenuController* menu = MenuController::Instance()) menu->PlayGame();
}

// Null when there is no road map, or when it has no Play button yet; callers have to expect both.
engine::Transform* PlayButton() {
    RoadMapController* roadMap = RoadMapController::Instance();
    engine::Button* button = roadMap ? roadMap->PlayButton() : nullptr;
    return button ? &button->GetTransform() : nullptr;
}

// A short bright burst of sparkles, replayed where a story item lands.
void BuildSharedEffect() {
    engine::GameObject& g = engine::GameObject::Create("VfxController");
    engine::GameObject& burst = engine::GameObject::Create("VfxEx", &g.GetTransform());
    auto& effect = burst.AddComponent<engine::ParticleSystem>();
    // The burst stays still until something plays it; loading the scene must not set it off.
    effect.playOnAwake = false;
    effect.duration = 0.6f;
    effect.startLifetime = {0.35f, 0.6f};
    effect.startSpeed = {2.5f, 4.5f};
    effect.startSize = {0.12f, 0.28f};
    effect.startColor = Color{1.0f, 0.86f, 0.35f};
    effect.endSizeMultiplier = 0.2f;
    // All 28 particles start at time 0 and live 0.6 s at most, so the last one dies as the 0.6 s
    // duration ends. A particle of size 0.28 has shrunk to 0.056 by then.
    effect.bursts = {{.time = 0, .count = 28}};
    effect.shapeRadius = 0.15f;
    // The controller sits on the parent and the particles on the child, so the burst can be moved
    // without moving the controller.
    g.AddComponent<VfxController>().vfxEx = effect;
}

}  // namespace

// The scene argument stays unnamed: objects are made through GameObject::Create, and prebuilt
// trees join through the scene manager's current scene.
void MenuScene::Build(engine::Scene&) {
    // The chapter scene behind the home page is drawn flat, 10 units tall.
    engine::GameObject& cam = engine::GameObject::Create("Main Camera");
    cam.GetTransform().SetPosition({0, 0, -10});
    auto& camera = cam.AddComponent<engine::Camera>();
    camera.SetOrthographic(true);
    camera.SetOrthographicSize(5);
    camera.SetMain(true);
    camera.SetBackgroundColor(Color{0.99f, 0.93f, 0.86f});
    camera.SetOrthographic(true);
    // The orthographic size is half the height of the view. The scene opens with the controller's
    // own normal size and position, so its constants are the place to change the resting view.
    camera.SetOrthographicSize(CameraController::kNormalSize);
    cam.GetTransform().SetPosition(CameraController::kNormalPosition);
    cam.AddComponent<CameraController>().mainCamera = camera;
    BuildSharedEffect();

    engine::GameObject& root = engine::GameObject::Create("Home");
    screen_canvas::Make(root, "UI");
    engine::Transform& t = root.GetTransform();

    // No backdrop: the chapter scene shows through the home page.
    engine::Transform& home = HomePages::Build(t);
    engine::RectTransform& road = OverlayKit::Rect("RoadMap", home, {0.5f, 0.3f}, {0, 0}, {1080, 240});
    // The strip is 1120 wide in a band of 1080, so it runs 20 past each side. Its ends, rounded by
    // 13 (half of its height of 26), fall outside the band and the path looks unbroken. It takes
    // no raycasts, so it cannot catch taps meant for the controls.
    OverlayKit::Rounded(OverlayKit::Rect("path", road.GetTransform(), {0.5f, 0.5f}, {0, 0}, {1120, 26}), 13,
                        kPath)
        .SetRaycastTarget(false);
    auto& roadMap = road.GetGameObject().AddComponent<RoadMapController>();
    roadMap.Build(road.GetTransform(), &Play);
    auto& delivery = road.GetGameObject().AddComponent<QuestItemDelivery>();
    roadMap.questItemDelivery = &delivery;
    // The quest item leaves from the road map's band, in front of the chapter scene.
    engine::GameObject& fly = engine::GameObject::Create("flyObjectItem");
    fly.GetTransform().SetPosition({0, -1.8f, -1});
    auto& flySprite = fly.AddComponent<engine::SpriteRenderer>();
    flySprite.SetSortingOrder(10);
    // Inactive from the start, so no item shows at its resting place before a delivery.
    fly.SetActive(false);
    delivery.flyObjectItem = &flySprite;

    CrownWidgetBuilder::Build(home);
    LevelRacePanelBuilder::Build(home, t);

    StoryMaskController::Build();

    engine::GameObject& managers = engine::GameObject::Create("HomeManagers");
    // The story settles its chapters before the level window and the home flow read them.
    managers.AddComponent<StoriesManager>();
    managers.AddComponent<LevelsManager>();
    managers.AddComponent<StoryController>();
    // Added after the three managers above. The reference is kept because the chests, fly tokens,
    // offer buttons and level window below are all tied to its fields.
    auto& menu = managers.AddComponent<MenuController>();
    HomeChests::Build(OverlayKit::Rect("Chests", home, {0.5f, 0.3f}, {0, 330}, {1080, 300}).GetTransform(),
                      menu.levelChest, menu.starChest);
    HomeChests::BuildFlyTokens(home, menu.flyLevel, menu.flyStars);
    HomeOfferButtons::Build(home, menu);
    std::unique_ptr<engine::GameObject> purchase;
    // Build returns the level window and hands back the purchase window through its argument. Both
    // trees are owned here until Attach moves them into the scene; an unattached one would be
    // destroyed at the end of this function.
    std::unique_ptr<engine::GameObject> levelInfo = LevelInfoCanvas::Build(purchase);
    // The menu takes what Attach returns, since levelInfo is empty once it has been moved from.
    menu.levelInfoCanvas = engine::SceneManager::Current()->Attach(std::move(levelInfo));
    engine::SceneManager::Current()->Attach(std::move(purchase));
    // The settings' language list adds and removes the Chinese font through the scene's own font manager.
    if (!TextFontManager::Instance())
        engine::GameObject::Create("TextFontManager").AddComponent<TextFontManager>();

    // A function is stored, not the button's transform: this static outlives the scene, and a
    // stored pointer would dangle after the next load.
    RewardItemBase::playButtonTarget = &PlayButton;

    // Entered directly (--scene Menu) the loading scene's lives service and booster counts are missing.
    LifeManager::CreateForRun();
    // The object survives scene loads, so a later visit to the home scene finds the instance and
    // makes no second one.
    if (!BoostManager::Instance()) {
        engine::GameObject& boosts = engine::GameObject::Create("BoostManager");
        engine::DontDestroyOnLoad(boosts);
        boosts.AddComponent<BoostManager>();
    }
    HeaderBar::BuildOnOwnCanvas().GetGameObject().AddComponent<HideUIListen>();
    CinematicLayer::Build();
}

}  // namespace app
