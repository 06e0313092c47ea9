/*
 * Builds the loading scene in two stages. Build makes only a camera and a bootstrap object; when
 * that object wakes, it creates the long-lived managers, then the loading screen, and destroys
 * itself. The screen is laid out in code, and its LoadingController receives the canvas group and
 * the fill bar it works with.
 */
#include "app/LoadingScene.h"

#include "app/LongLivedManagers.h"
#include "engine/render/Camera.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/foundation/LoadingController.h"
#include "platform/ui/OverlayKit.h"

namespace app {

namespace {

using engine::Color;
using platform::OverlayKit;

// Shared by the camera's clear colour and the screen's backdrop, so the two match when only one of
// them is visible.
const Color kBackground{0.58f, 0.44f, 0.84f};
const Color kDeep{0.38f, 0.25f, 0.60f};
const Color kInk{0.30f, 0.18f, 0.45f};

void BuildLoadingScreen();

// Builds the long-lived managers once the scene is loaded: made during the build, objects kept across
// scene loads would leave the scene before it wakes its objects, and never wake. The loading screen is one.
class ManagersBootstrap final : public engine::Component {
  protected:
    // The managers come first because LongLivedManagers::Build also fills
    // LoadingController::steps, which must be set before the screen's controller starts its
    // sequence. The bootstrap object has no further use afterwards.
    void Awake() override {
        LongLivedManagers::Build();
        BuildLoadingScreen();
        engine::Destroy(GetGameObject());
    }
};

void BuildLoadingScreen() {
    engine::GameObject& root = OverlayKit::RootCanvas("LoadingScreen", LoadingScene::sortingOrder,
                                                      engine::CanvasScaleMode::ScaleWithScreenSize);
    engine::Transform& t = root.GetTransform();
    auto& controller = root.AddComponent<LoadingController>();
    controller.loadingCanvas = root.AddComponent<engine::CanvasGroup>();

    OverlayKit::Fill(OverlayKit::Stretch("Background", t), kBackground);
    // A corner radius of 450 on a 900 square makes this a full circle.
    engine::RectTransform& glow = OverlayKit::Rect("Glow", t, {0.5f, 0.62f}, {0, 0}, {900, 900});
    OverlayKit::Rounded(glow, 450, Color{1, 1, 1, 0.12f}).SetRaycastTarget(false);

    engine::RectTransform& logo = OverlayKit::Rect("Logo", t, {0.5f, 0.6f}, {0, 0}, {560, 560});
    OverlayKit::ShadowBehind(logo, 150, 40, 18, Color{0.2f, 0.1f, 0.3f, 0.35f});
    OverlayKit::Rounded(logo, 150, Color::White()).SetRaycastTarget(false);
    const Color tiles[] = {{0.98f, 0.38f, 0.56f}, {1.0f, 0.78f, 0.25f}, {0.40f, 0.80f, 0.55f}};
    // Tile centres fall at x = -140, 0 and 140; with a width of 110 that leaves gaps of 30.
    for (int i = 0; i < 3; ++i) {
        engine::RectTransform& tile = OverlayKit::Rect("Tile", logo.GetTransform(), {0.5f, 0.5f},
                                                       {-140.0f + 140.0f * i, 120}, {110, 110});
        OverlayKit::Rounded(tile, 30, tiles[i]).SetRaycastTarget(false);
    }
    platform::LabelStyle titleStyle;
    titleStyle.fontSize = 190;
    titleStyle.color = kDeep;
    engine::RectTransform& title =
        OverlayKit::Rect("Title", logo.GetTransform(), {0.5f, 0.5f}, {0, -70}, {520, 230});
    OverlayKit::Label(title, "ZORV", titleStyle).SetRaycastTarget(false);

    // The bar: a deep track and a bright fill growing from its left end.
    engine::RectTransform& track = OverlayKit::Rect("Track", t, {0.5f, 0.22f}, {0, 0}, {820, 64});
    OverlayKit::Rounded(track, 32, kDeep).SetRaycastTarget(false);
    // The fill is inset by 8 on each side of the track: 820 - 16 = 804 wide and 64 - 16 = 48 high.
    // Its radius of 24 is half its height, as 32 is for the track, so both have round ends.
    engine::RectTransform& fill =
        OverlayKit::Rect("loadingFill", track.GetTransform(), {0, 0.5f}, {8, 0}, {804, 48});
    OverlayKit::Rounded(fill, 24, Color{1.0f, 0.80f, 0.30f}).SetRaycastTarget(false);
    // Starts as a sliver, about 16 of the 804 units, rather than empty. Progress is shown by the x
    // scale, so the width above must stay the full-bar width.
    fill.GetTransform().SetLocalScale({0.02f, 1, 1});
    controller.loadingFill = fill;

    platform::LabelStyle labelStyle;
    labelStyle.fontSize = 52;
    labelStyle.outline = kInk;
    labelStyle.outlineWidth = 0.25f;
    engine::RectTransform& label = OverlayKit::Rect("txtLoading", t, {0.5f, 0.22f}, {0, 90}, {820, 90});
    OverlayKit::Label(label, "Loading", labelStyle).SetRaycastTarget(false);
}

}  // namespace

// The scene argument is unused; the objects are made through GameObject::Create.
void LoadingScene::Build(engine::Scene&) {
    engine::GameObject& cam = engine::GameObject::Create("Main Camera");
    auto& camera = cam.AddComponent<engine::Camera>();
    camera.SetMain(true);
    camera.SetBackgroundColor(kBackground);
    engine::GameObject::Create("ManagersBootstrap").AddComponent<ManagersBootstrap>();
}

}  // namespace app
