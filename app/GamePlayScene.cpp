/*
 * Builds the level scene in code: camera, light, board, bar, HUD, booster visuals and the objects
 * that run the session. RegisterContent first registers the factories for popups, backdrops and
 * the freeze panel; Build then creates the scene's own objects and wires their component fields to
 * one another. The UI builders share a small kit in which UiObject places a rectangle and Label
 * and Panel put a text or a picture on it, while FlatPlate does the like for sprites in the world.
 * Canvas children are created back to front, so the order of calls is also the drawing order.
 */
#include "app/GamePlayScene.h"

#include <string>
#include <tuple>

#include "engine/assets/AssetSystem.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/StaticBoard.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/foundation/BGType.h"
#include "game/foundation/Configs.h"
#include "game/foundation/HudSprites.h"
#include "game/foundation/LevelEditor.h"
#include "game/foundation/ScreenCanvas.h"
#include "game/foundation/SoundController.h"
#include "game/foundation/UiSprites.h"
#include "game/gameplay/BarTray.h"
#include "game/gameplay/GameBackgroundController.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/GameVfxManager.h"
#include "game/gameplay/LabelObjectTarget.h"
#include "game/gameplay/ObjectTemplateLoader.h"
#include "game/gameplay/PhysicManager.h"
#include "game/gameplay/PlaneBox.h"
#include "game/gameplay/TargetLabelController.h"
#include "game/gameplay/UIPositionManager.h"
#include "game/gameplay/UnderBoxController.h"
#include "game/level_screens/BoostButton.h"
#include "game/level_screens/BoostController.h"
#include "game/level_screens/BoostManager.h"
#include "game/level_screens/BoostVfxManager.h"
#include "game/level_screens/CountTimePack.h"
#include "game/level_screens/FanVfxAnimation.h"
#include "game/level_screens/FillBar.h"
#include "game/level_screens/FreezePanel.h"
#include "game/level_screens/GameCrownUI.h"
#include "game/level_screens/LevelInfoPurchase.h"
#include "game/level_screens/MagnetVFX.h"
#include "game/level_screens/MegaBoostController.h"
#include "game/level_screens/PanelAskQuit.h"
#include "game/level_screens/PanelEndGame.h"
#include "game/level_screens/PanelLevelComplete.h"
#include "game/level_screens/PanelLevelFailed.h"
#include "game/level_screens/PanelOutOfSpace.h"
#include "game/level_screens/PanelPauseGame.h"
#include "game/level_screens/PanelTimeUp.h"
#include "game/level_screens/UIGameManager.h"
#include "game/level_screens/VictoryTransation.h"
#include "game/services/TrackingMatchAction.h"
#include "game/services/UIBanerSize.h"
#include "game/story/StoriesManager.h"
#include "platform/ui/OverlayKit.h"

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

namespace {

// The board: the spawn box of the session and the floor and walls that hold the pile.
constexpr Vector3 kBoardMin{-2.3f, 0.0f, -2.9f};
// With kBoardMin this gives a board 4.6 wide and 5.8 deep, centred on the origin. The drawn floor
// and rims, the colliders, the rescue bounds and the session's spawn range are all taken from
// these two, so they stay in step.
constexpr Vector3 kBoardMax{2.3f, 0.0f, 2.9f};
// The bar lies in front of the board (lower z, below it on screen) and under the objects' start height.
constexpr Vector3 kBarPosition{-0.12f, 0.05f, -4.25f};
constexpr float kCameraHeight = 23.4f;
// Slightly towards the bar from the board's centre. The level-start veil is centred on the same z,
// so it stays under the camera.
constexpr float kCameraZ = -0.27f;

std::shared_ptr<engine::Material> Flat(Color c) {
    return engine::Material::Create(c);
}

// The look of the floor for each backdrop: a soft pastel tray with a rim, drawn only (the colliders are the
// static board's).
std::unique_ptr<GameObject> BuildBackdrop(Color floor, Color rim) {
    // The tree is built detached and returned to the caller, because this runs as a prefab factory
    // and not as part of Build.
    std::unique_ptr<GameObject> root = GameObject::NewDetached("Background");
    // Each part is a box placed by its centre. With a box of unit size, the floor is 0.5 thick at
    // y -0.25, so its top lies at 0, the height of the board's bounds.
    auto add = [&](const char* name, Vector3 pos, Vector3 scale, Color c) {
        std::unique_ptr<GameObject> g = GameObject::NewDetached(name);
        g->GetTransform().SetLocalPosition(pos);
        g->GetTransform().SetLocalScale(scale);
        auto& r = g->AddComponent<engine::MeshRenderer>();
        r.SetMesh(engine::Primitives::Create(engine::PrimitiveType::Box));
        r.SetSharedMaterial(Flat(c));
        r.SetCastShadows(false);
        engine::SceneManager::Current()->Attach(std::move(g), &root->GetTransform());
    };
    const float w = kBoardMax.x - kBoardMin.x, d = kBoardMax.z - kBoardMin.z;
    // Larger than the board and centred towards the bar: it reaches from z -8.2 to 6.6, so it also
    // lies under the bar at -4.25. Its top, at -0.1, stays below the floor's.
    add("Table", {0, -0.6f, -0.8f}, {w + 6, 1, d + 9},
        Color{floor.r * 0.86f, floor.g * 0.86f, floor.b * 0.9f});
    add("Floor", {0, -0.25f, 0}, {w + 0.2f, 0.5f, d + 0.2f}, floor);
    // Each rim is 0.4 thick and centred 0.2 outside the board, so its inner face meets the board's
    // edge: the left one spans x -2.7 to -2.3. The extra 0.8 in length fills the corners.
    add("RimLeft", {kBoardMin.x - 0.2f, 0.05f, 0}, {0.4f, 0.6f, d + 0.8f}, rim);
    add("RimRight", {kBoardMax.x + 0.2f, 0.05f, 0}, {0.4f, 0.6f, d + 0.8f}, rim);
    add("RimFar", {0, 0.05f, kBoardMax.z + 0.2f}, {w + 0.8f, 0.6f, 0.4f}, rim);
    add("RimNear", {0, 0.05f, kBoardMin.z - 0.2f}, {w + 0.8f, 0.6f, 0.4f}, rim);
    return root;
}

void BuildWorld(engine::Transform*) {
    GameObject& cam = GameObject::Create("Main Camera");
    auto& camera = cam.AddComponent<engine::Camera>();
    camera.SetMain(true);
    // A narrow view from high above keeps the objects' shapes. At 540x960 it shows the board's rim from
    // about 205 px down (under the HUD's two rows) and the bar ending about 45 px above the bottom: 87 px a
    // unit on the floor.
    camera.SetFieldOfView(30);
    // From a height of 23.4 the near plane lies at y 18.4, so nothing above that is drawn; the far
    // plane lies well below the table.
    camera.SetNearClipPlane(5);
    camera.SetFarClipPlane(60);
    camera.SetBackgroundColor(Color{0.96f, 0.90f, 0.84f});
    cam.GetTransform().SetPosition({0, kCameraHeight, kCameraZ});
    // A quarter turn about x points the camera straight down, which puts higher z further up the
    // screen.
    cam.GetTransform().SetRotation(engine::Quaternion::Euler({90, 0, 0}));

    GameObject& sun = GameObject::Create("Directional Light");
    auto& light = sun.AddComponent<engine::Light>();
    light.SetColor(Color{1.0f, 0.96f, 0.88f});
    light.SetIntensity(1.1f);
    light.SetShadows(engine::LightShadows::Soft);
    light.SetShadowStrength(0.45f);
    sun.GetTransform().SetRotation(engine::Quaternion::Euler({62, -28, 0}));

    engine::StaticBoardDef board;
    // The walls take the same bounds as the drawn rims, so the pile stops where the picture says
    // it should.
    board.innerMin = kBoardMin;
    board.innerMax = kBoardMax;
    engine::StaticBoard::Create(board);
    // The rescue is set only when a physics world is current; the rest of the scene is built
    // either way.
    if (engine::PhysicsWorld* physics = engine::PhysicsWorld::Current()) {
        engine::BoardRescueDef rescue;
        rescue.boardMin = kBoardMin;
        rescue.boardMax = kBoardMax;
        physics->SetRescue(rescue);
    }
}

// A flat world sprite lying in the board's plane, as the bar's own pictures do.
engine::SpriteRenderer& FlatPlate(const char* name, engine::Transform& parent, Vector3 position,
                                  std::shared_ptr<engine::Sprite> sprite, int order) {
    // A sprite stands in the xy plane; the quarter turn lays it flat, facing the camera. Its size
    // is therefore set by the local x and y scale, and local y runs along the world's z.
    GameObject& g = GameObject::Create(name, &parent);
    g.GetTransform().SetLocalPosition(position);
    g.GetTransform().SetLocalEulerAngles({90, 0, 0});
    auto& r = g.AddComponent<engine::SpriteRenderer>();
    r.SetSprite(std::move(sprite));
    r.SetSortingOrder(order);
    return r;
}

void BuildBar() {
    // The bar's own builder makes the slots, their merge particles and the eighth slot; the scene places
    // it in front of the board and dresses it: a rounded tray with its shadow and rounded wells.
    UnderBoxController& controller = UnderBoxController::Create();
    GameObject& bar = controller.GetGameObject();
    bar.GetTransform().SetPosition(kBarPosition);

    // Each of the three sprites is made once and shared by the slots.
    std::shared_ptr<engine::Sprite> well = HudSprites::Plate(1, 1, 0.2f, Color{0.95f, 0.92f, 1.0f});
    std::shared_ptr<engine::Sprite> warn = HudSprites::Plate(1, 1, 0.2f, Color::White());
    std::shared_ptr<engine::Sprite> glow = HudSprites::Plate(1, 1, 0.3f, Color::White(), 0.15f);
    // Every picture of a slot is optional, and one that is missing is passed over.
    auto dress = [&](PlaneBox& slot) {
        if (slot.sprSlot) {
            slot.sprSlot->SetSprite(well);
            slot.sprSlot->GetTransform().SetLocalScale(Vector3::One() * 0.74f);
        }
        if (slot.sprSlotWarning) {
            slot.sprSlotWarning->SetSprite(warn);
            slot.sprSlotWarning->GetTransform().SetLocalScale(Vector3::One() * 0.74f);
        }
        if (slot.sprGlowSlotWarning) slot.sprGlowSlotWarning->SetSprite(glow);
    };
    for (const auto& slot : controller.planeBoxes)
        if (slot) dress(*slot);
    // The final slot is held in a field of its own, so it is dressed separately from planeBoxes.
    if (PlaneBox* final = controller.finalPaneBox.Get()) dress(*final);

    GameObject& trayObject = GameObject::Create("Tray", &bar.GetTransform());
    auto& tray = trayObject.AddComponent<BarTray>();
    tray.bar = controller;
    // The plates lie just under the slots yet above the floor's level: the bar is at y 0.05, so
    // the plate is at 0.03 and the shadow at 0.01. The negative sorting orders put them behind the
    // slots, the shadow furthest back.
    tray.plate = FlatPlate("Plate", trayObject.GetTransform(), {0, -0.02f, 0}, nullptr, -2);
    tray.shadow = FlatPlate("Shadow", trayObject.GetTransform(), {0, -0.04f, 0.09f}, nullptr, -3);
    // Both plates were made without a sprite, and Fit is called only once the bar, plate and
    // shadow are set.
    tray.Fit();
}

// ---------------------------------------------------------------------------------------------------------
// The HUD, in the canvas's reference units (1080 x 1920, scaled to the window)

const Color kInk{0.30f, 0.18f, 0.45f};       // outlines and dark text
const Color kBarColor{0.58f, 0.44f, 0.84f};  // the top panel
const Color kDeep{0.38f, 0.25f, 0.60f};      // wells on the top panel
const Color kShadow{0.25f, 0.12f, 0.35f, 0.30f};

// Both anchors are the same point, so sizeDelta is the size itself and position is an offset from
// that point of the parent. With the top anchor, y -92 means 92 units below the top edge. Callers
// that want a stretching rectangle set the anchors again afterwards.
engine::RectTransform& UiObject(const char* name, engine::Transform& parent, Vector2 anchor, Vector2 position,
                                Vector2 size) {
    GameObject& g = GameObject::Create(name, &parent);
    auto& rect = g.AddComponent<engine::RectTransform>();
    rect.SetAnchors(anchor, anchor);
    rect.SetAnchoredPosition(position);
    rect.SetSizeDelta(size);
    return rect;
}

engine::Text& Label(const char* name, engine::Transform& parent, Vector2 anchor, Vector2 position,
                    Vector2 size, float fontSize, Color color, float outline = 0.25f) {
    engine::RectTransform& rect = UiObject(name, parent, anchor, position, size);
    auto& text = rect.GetGameObject().AddComponent<engine::Text>();
    text.SetFontSize(fontSize);
    text.SetColor(color);
    text.SetAlignment(engine::TextAlignH::Center, engine::TextAlignV::Middle);
    text.SetWordWrapping(false);
    // Text takes no taps, so a label on a button does not get in the button's way.
    text.SetRaycastTarget(false);
    // An outline of 0 or less leaves the text's outline settings untouched.
    if (outline > 0) {
        text.SetOutlineColor(kInk);
        text.SetOutlineWidth(outline);
    }
    return text;
}

// A picture; a sliced rounded panel unless another sprite is given.
engine::UiImage& Panel(const char* name, engine::Transform& parent, Vector2 anchor, Vector2 position,
                       Vector2 size, Color color,
                       std::shared_ptr<engine::Sprite> sprite = HudSprites::Panel(), bool sliced = true) {
    engine::RectTransform& rect = UiObject(name, parent, anchor, position, size);
    auto& image = rect.GetGameObject().AddComponent<engine::UiImage>();
    image.SetSprite(std::move(sprite));
    // A sliced picture keeps its border at a fixed size and stretches only the middle, so one
    // rounded sprite serves a 96-unit button and the 1044-unit top bar alike.
    if (sliced) {
        image.SetType(engine::ImageType::Sliced);
        const float b = HudSprites::PanelBorder;
        image.SetBorder({b, b, b, b});
    }
    image.SetColor(color);
    // Panels let taps through unless the caller switches this back on, as BuildPauseButton does.
    image.SetRaycastTarget(false);
    return image;
}

// A panel with a soft shadow a little below it.
engine::UiImage& RaisedPanel(const char* name, engine::Transform& parent, Vector2 anchor, Vector2 position,
                             Vector2 size, Color color) {
    // The shadow is made first so that it lies under the panel. Being 30 larger and 10 lower, it
    // shows 15 units at each side, 25 below and 5 above.
    Panel("Shadow", parent, anchor, position + Vector2{0, -10}, size + Vector2{30, 30}, kShadow,
          HudSprites::Shadow());
    return Panel(name, parent, anchor, position, size, color);
}

// The glow is made before the pill and shares its centre. At 420 x 170 against 330 x 112 it shows
// 45 units at each side and 29 above and below.
void BuildTimer(UIGameManager& ui, engine::Transform& root, Vector2 top) {
    // The timer widget: a glow that shows in the last ten seconds, the pill, its red warning face, the
    // clock and the time in large figures.
    engine::UiImage& almost = Panel("bgAlmostOutOfTime", root, top, {0, -92}, {420, 170},
                                    Color{1.0f, 0.25f, 0.25f, 0.9f}, HudSprites::Shadow());
    engine::RectTransform& timerRect = UiObject("TimePack", root, top, {0, -92}, {330, 112});
    auto& pack = timerRect.GetGameObject().AddComponent<CountTimePack>();
    ui.timePack = pack;
    pack.bgAlmostOutOfTime = almost.GetGameObject();
    engine::Transform& t = timerRect.GetTransform();
    const Vector2 mid{0.5f, 0.5f};
    Panel("Face", t, mid, {0, 0}, {330, 112}, kDeep);
    // Covers Face exactly, so switching this one object on or off changes the pill's colour
    // without touching Face. The clock and the figures are made later and stay above it.
    engine::UiImage& redBg = Panel("redBg", t, mid, {0, 0}, {330, 112}, Color{0.93f, 0.30f, 0.32f});
    pack.redBg = redBg.GetGameObject();
    Panel("Clock", t, mid, {-112, 2}, {92, 92}, Color::White(), HudSprites::Clock(), false);
    pack.txtTimer = Label("txtTimer", t, mid, {38, 0}, {220, 110}, 78, Color::White(), 0.2f);
    ui.txtTimeAdd = Label("txtTimeAdd", t, mid, {0, -40}, {220, 80}, 56, Color{0.55f, 1.0f, 0.50f});
    ui.txtTimeAdd->GetGameObject().SetActive(false);

    // The timer bar under it: a track and the fill that empties to the left.
    engine::RectTransform& barRect = UiObject("FillBarTimer", root, top, {0, -172}, {940, 30});
    auto& fillBar = barRect.GetGameObject().AddComponent<FillBar>();
    ui.fillBarTimer = fillBar;
    Panel("Track", barRect.GetTransform(), mid, {0, 0}, {940, 30}, kDeep);
    // Both fill pictures are made up front, so a change of colour is only a change of sprite. The
    // fill image itself is white, which leaves the sprite's own colour as it is.
    pack.fillGreen = HudSprites::PanelOf(Color{0.50f, 0.90f, 0.40f});
    pack.fillRed = HudSprites::PanelOf(Color{1.0f, 0.38f, 0.36f});
    engine::UiImage& fill =
        Panel("Fill", barRect.GetTransform(), {0, 0.5f}, {4, 0}, {932, 22}, Color::White(), pack.fillGreen);
    // With the pivot on the left edge, a change of width moves only the right end. The position is
    // given again because it refers to the pivot; 4 units in, with a width of 932 in a track of
    // 940, leaves a 4-unit margin at both ends.
    fill.GetRectTransform().SetPivot({0, 0.5f});
    fill.GetRectTransform().SetAnchoredPosition({4, 0});
    fillBar.fill = fill.GetRectTransform();
    pack.fillBar = fill;
}

void BuildGoalLabels(engine::Transform& root, Vector2 top) {
    // A centred row of goal cards under the top panel, one per goal entry, made from the template.
    engine::RectTransform& row = UiObject("TargetLabels", root, top, {0, -300}, {1040, 180});
    // Control and expansion are off, so the cards keep their 170 units and stay together in the
    // middle instead of spreading out. Five cards take 5 x 170 + 4 x 26 = 954 of the row's 1040
    // units.
    auto& layoutGroup = row.GetGameObject().AddComponent<engine::HorizontalLayoutGroup>();
    layoutGroup.SetSpacing(26);
    layoutGroup.SetChildAlignment(engine::TextAnchor::MiddleCenter);
    layoutGroup.SetChildControlWidth(false);
    layoutGroup.SetChildControlHeight(false);
    layoutGroup.SetChildForceExpandWidth(false);
    layoutGroup.SetChildForceExpandHeight(false);
    auto& labels = row.GetGameObject().AddComponent<TargetLabelController>();
    labels.layout = row.GetTransform();

    const Vector2 mid{0.5f, 0.5f};
    engine::RectTransform& tpl = UiObject("LabelObjectTarget", row.GetTransform(), mid, {0, 0}, {170, 170});
    engine::Transform& card = tpl.GetTransform();
    auto& label = tpl.GetGameObject().AddComponent<LabelObjectTarget>();
    // The group lets the whole card fade as one, with its shadow, icon and badge.
    label.canvasGroup = tpl.GetGameObject().AddComponent<engine::CanvasGroup>();
    RaisedPanel("Card", card, mid, {0, 0}, {170, 170}, Color::White());
    // Starts without a sprite, since the picture depends on the goal. The aspect is preserved so
    // that icons of other proportions are not stretched into the square.
    label.img = Panel("Icon", card, mid, {-4, 10}, {136, 136}, Color::White(), nullptr, false);
    label.img->SetPreserveAspect(true);
    engine::UiImage& badge = Panel("Badge", card, mid, {50, -58}, {92, 64}, Color{0.98f, 0.38f, 0.56f});
    label.txtCount = Label("txtCount", badge.GetTransform(), mid, {0, 2}, {92, 64}, 50, Color::White(), 0.3f);
    engine::UiImage& tick =
        Panel("Tick", card, mid, {52, -56}, {78, 78}, Color::White(), HudSprites::Tick(), false);
    // Hidden by a zero scale and not by switching it off, so it can be brought in by scaling
    // iconTick alone. It nearly covers the count badge, which sits at almost the same place.
    tick.GetTransform().SetLocalScale({0, 0, 1});
    label.iconTick = tick.GetTransform();
    // The template stays hidden; it is there to be copied through labelPrefab.
    tpl.GetGameObject().SetActive(false);
    labels.labelPrefab = tpl.GetGameObject();
    // Made after the top bar and the goal row, so it covers them, while the boosters built later
    // lie above it. It starts both transparent and switched off.
    labels.blackPanel =
        Panel("BlackPanel", root, mid, {0, 0}, {1080, 1920}, Color{0, 0, 0, 0}, nullptr, false);
    labels.blackPanel->GetGameObject().SetActive(false);
}

// The strip along the bottom edge that the banner advert covers; its height is the banner's.
void BuildBannerArea(UIGameManager& ui, engine::Transform& root) {
    GameObject& strip = GameObject::Create("popupBannerAds", &root);
    auto& rect = strip.AddComponent<engine::RectTransform>();
    // Stretched between the parent's bottom corners, so a width delta of 0 means the full width.
    // The pivot on the bottom edge lets a height change grow the strip upwards.
    rect.SetAnchors({0, 0}, {1, 0});
    rect.SetPivot({0.5f, 0});
    rect.SetAnchoredPosition({0, 0});
    rect.SetSizeDelta({0, Configs::bannerHeight()});
    // Added directly and not through Panel, which would switch off the raycasts that the strip's
    // button needs.
    auto& image = strip.AddComponent<engine::UiImage>();
    image.SetColor(Color{0.30f, 0.18f, 0.45f, 0.18f});
    strip.AddComponent<UIBanerSize>().banner = rect;
    // A tap on the strip offers to remove the adverts.
    engine::Ref<UIGameManager> owner(ui);
    (void)strip.AddComponent<engine::Button>().OnClick().Add([owner] {
        // The reference is tested at each tap, so the handler does nothing once the HUD component
        // is gone.
        if (owner) owner->ShowRemoveAdPopUp().Forget();
    });
    strip.SetActive(false);  // shown when play starts, unless the ads are removed
    ui.popupBannerAds = strip;
}

// The round pause button at the top bar's left end: two white bars on a deep well.
void BuildPauseButton(UIGameManager& ui, engine::Transform& root, Vector2 top) {
    engine::UiImage& well = Panel("btnPause", root, top, {-455, -92}, {96, 96}, kDeep);
    // Panel switched this off, and the button needs a graphic that catches the tap. The two bars
    // keep it off, so a tap on them reaches the well.
    well.SetRaycastTarget(true);
    auto& button = well.GetGameObject().AddComponent<engine::Button>();
    for (float x : {-14.0f, 14.0f})
        Panel("Bar", well.GetTransform(), {0.5f, 0.5f}, {x, 0}, {18, 48}, Color::White(),
              HudSprites::Panel());
    engine::Ref<UIGameManager> hud(ui);
    (void)button.OnClick().Add([hud] {
        if (hud) hud->ShowPauseGame().Forget();
    });
}

// --- the booster row under the bar and the boosters' visuals

constexpr float kBoostButtonSize = 172;

// Makes one button with all its possible faces stacked on it: count, add, free and lock. They are
// handed to BoostButton as separate objects, so it can change state by switching them on and off.
BoostButton& BuildBoostButton(engine::Transform& row, BoostType type, const UiSprite& icon, float x) {
    const Vector2 mid{0.5f, 0.5f};
    // The temporary name lives until the end of this full expression, so its c_str() stays valid
    // through the call.
    engine::RectTransform& rect = UiObject(("Boost" + std::string(EnumName(type))).c_str(), row, mid, {x, 0},
                                           {kBoostButtonSize, kBoostButtonSize});
    GameObject& g = rect.GetGameObject();
    engine::Transform& t = rect.GetTransform();
    // The face goes on the button's own object and is set up by hand, because Panel would add a
    // child and switch off its raycasts.
    auto& face = g.AddComponent<engine::UiImage>();
    face.SetSprite(HudSprites::Panel());
    face.SetType(engine::ImageType::Sliced);
    const float b = HudSprites::PanelBorder;
    face.SetBorder({b, b, b, b});
    face.SetColor(Color::White());
    auto& button = g.AddComponent<BoostButton>();
    button.boostType = type;
    button.button = g.AddComponent<engine::Button>();

    // Made without a sprite, because UiSprites::Apply sets the picture on the finished image.
    engine::UiImage& image = Panel("imgIcon", t, mid, {0, 4}, {128, 128}, Color::White(), nullptr, false);
    UiSprites::Apply(image, icon);
    image.SetPreserveAspect(true);
    button.imgIcon = image;

    engine::UiImage& count =
        Panel("countPack", t, mid, {60, 60}, {78, 78}, Color{0.98f, 0.38f, 0.56f}, HudSprites::Disc(), false);
    button.countPack = count.GetGameObject();
    button.txtCount =
        Label("txtCount", count.GetTransform(), mid, {0, 2}, {78, 78}, 44, Color::White(), 0.3f);
    // Sits at the same corner as countPack and is made after it, so if both are shown this one
    // covers the count.
    engine::UiImage& add =
        Panel("btnAdd", t, mid, {60, 60}, {78, 78}, Color{0.40f, 0.80f, 0.35f}, HudSprites::Disc(), false);
    Label("Plus", add.GetTransform(), mid, {0, 4}, {78, 78}, 60, Color::White(), 0.3f).SetText("+");
    button.btnAdd = add.GetGameObject();
    engine::UiImage& free = Panel("free", t, mid, {0, -72}, {150, 56}, Color{0.40f, 0.80f, 0.35f});
    button.txtFree = Label("txtFree", free.GetTransform(), mid, {0, 2}, {150, 56}, 34, Color::White(), 0.3f);
    button.free = free.GetGameObject();

    // As large as the button and made last, so when it is shown it dims the icon and the badges
    // together.
    engine::UiImage& lock = Panel("lockPack", t, mid, {0, 0}, {kBoostButtonSize, kBoostButtonSize},
                                  Color{0.30f, 0.18f, 0.45f, 0.55f});
    UiSprites::Apply(
        Panel("Lock", lock.GetTransform(), mid, {0, 18}, {84, 84}, Color::White(), nullptr, false),
        UiSprites::Lock);
    button.txtLevelUnlock =
        Label("txtLevelUnlock", lock.GetTransform(), mid, {0, -50}, {160, 56}, 38, Color::White(), 0.3f);
    button.lockPack = lock.GetGameObject();
    lock.GetGameObject().SetActive(false);
    return button;
}

// The controller is a scene object of its own, outside the canvas, and reaches the buttons through
// its list. The row's centre is 100 units above the banner strip and its half height is 86, which
// leaves 14 units between them.
void BuildBoosters(engine::Transform& root) {
    GameObject& controllerObject = GameObject::Create("BoostController");
    auto& controller = controllerObject.AddComponent<BoostController>();
    // Above the banner strip, so an advert never covers a booster.
    engine::RectTransform& row =
        UiObject("BoostRow", root, {0.5f, 0}, {0, Configs::bannerHeight() + 100}, {1000, kBoostButtonSize});
    struct Entry {
        BoostType type;
        const UiSprite& icon;
    };
    // The booster tutorials find their button by this order.
    const Entry entries[] = {{BoostType::Magnet, UiSprites::Magnet},
                             {BoostType::Undo, UiSprites::Undo},
                             {BoostType::Fan, UiSprites::Fan},
                             {BoostType::Freeze, UiSprites::Freeze}};
    // The centres fall at -345, -115, 115 and 345, symmetric about the middle, with 58 units
    // between neighbouring buttons.
    float x = -345;
    for (const Entry& e : entries) {
        // Appending in the loop keeps the list in the order of entries, which is the order the
        // tutorials count on.
        controller.boostButtons.emplace_back(BuildBoostButton(row.GetTransform(), e.type, e.icon, x));
        x += 230;
    }
}

// The magnet and the fan as world objects over the board, hidden between uses.
void BuildBoosterVisuals() {
    GameObject& managerObject = GameObject::Create("BoostVfxManager");
    auto& manager = managerObject.AddComponent<BoostVfxManager>();

    GameObject& magnetObject = GameObject::Create("MagnetVFX");
    auto& magnet = magnetObject.AddComponent<MagnetVFX>();
    GameObject& icon = GameObject::Create("Icon", &magnetObject.GetTransform());
    icon.GetTransform().SetLocalPosition({0.6f, 9, 0.3f});
    // The icon starts at zero while its child sprite carries the 2.6 scale, so scaling the icon
    // from 0 to 1 brings the sprite to its full size.
    icon.GetTransform().SetLocalScale(Vector3::Zero());
    engine::SpriteRenderer& magnetSprite =
        FlatPlate("Sprite", icon.GetTransform(), {0, 0, 0}, UiSprites::Get(UiSprites::Magnet), 20);
    magnetSprite.GetTransform().SetLocalScale(Vector3::One() * 2.6f);
    icon.SetActive(false);
    magnet.icon = icon.GetTransform();
    GameObject& pull = GameObject::Create("Pull", &magnetObject.GetTransform());
    pull.GetTransform().SetLocalPosition({0.6f, 4.5f, 0.3f});
    // Sorted one below the magnet's sprite, so the glow stays behind it where they overlap.
    FlatPlate("Glow", pull.GetTransform(), {0, 0, 0},
              HudSprites::Plate(1, 1, 0.5f, Color{1, 0.9f, 0.4f, 0.5f}, 0.4f), 19)
        .GetTransform()
        .SetLocalScale(Vector3::One() * 4.0f);
    pull.SetActive(false);
    magnet.vfx = pull;
    manager.magnetVfx = magnet;
    // The root is switched off as well as Icon and Pull, so activating the root alone shows
    // neither of them.
    magnetObject.SetActive(false);

    GameObject& fanObject = GameObject::Create("FanVfx");
    // Placed towards the bar's end of the board, which ends at z -2.9, and above the pile.
    fanObject.GetTransform().SetLocalPosition({0, 6, -2.2f});
    auto& fan = fanObject.AddComponent<FanVfxAnimation>();
    GameObject& blades = GameObject::Create("vfxFan", &fanObject.GetTransform());
    FlatPlate("Sprite", blades.GetTransform(), {0, 0, 0}, UiSprites::Get(UiSprites::Fan), 20)
        .GetTransform()
        .SetLocalScale(Vector3::One() * 3.0f);
    blades.SetActive(false);
    fan.vfxFan = blades;
    manager.fanVfx = fan;
    // As with the magnet, the blades have a switch of their own below this one.
    fanObject.SetActive(false);
}

// The frost panel: a pale veil, a flashing frosted rim and a few flakes; nothing in it takes a tap.
std::unique_ptr<GameObject> BuildFreezePanel() {
    // Built detached for the prefab catalog. Stretched anchors with a zero size delta make the
    // panel fill whatever it is placed under.
    std::unique_ptr<GameObject> root = GameObject::NewDetached("FreezePanel");
    auto& rect = root->AddComponent<engine::RectTransform>();
    rect.SetAnchors({0, 0}, {1, 1});
    rect.SetSizeDelta({0, 0});
    engine::Transform& t = root->GetTransform();
    auto& panel = root->AddComponent<FreezePanel>();
    const Vector2 mid{0.5f, 0.5f};

    engine::RectTransform& veilRect = UiObject("Veil", t, mid, {0, 0}, {1080, 1920});
    // The group's alpha multiplies that of the mask inside it, so a mask faded up to 1 still shows
    // at only 0.22. The mask itself starts at 0, and so the veil is invisible at first.
    veilRect.GetGameObject().AddComponent<engine::CanvasGroup>().SetAlpha(0.22f);
    panel.mask = Panel("mask", veilRect.GetTransform(), mid, {0, 0}, {1200, 2100},
                       Color{0.70f, 0.90f, 1.0f, 0}, nullptr, false);

    engine::RectTransform& frostRect = UiObject("Frost", t, mid, {0, 0}, {1080, 1920});
    auto& frost = frostRect.GetGameObject().AddComponent<engine::CanvasGroup>();
    frost.SetAlpha(0);
    // An alpha of 0 does not by itself stop a group from catching taps, so that is switched off
    // separately.
    frost.SetBlocksRaycasts(false);
    panel.freezeComponent = frost;
    const Color ice{0.80f, 0.94f, 1.0f, 0.9f};
    // The four strips are centred close to the canvas edges, so only their inner part is seen: the
    // top one spans y 800 to 1060, of which 160 units lie inside the edge at 960. The side strips
    // show 120 units each.
    Panel("Top", frostRect.GetTransform(), mid, {0, 930}, {1300, 260}, ice, HudSprites::Shadow());
    Panel("Bottom", frostRect.GetTransform(), mid, {0, -930}, {1300, 260}, ice, HudSprites::Shadow());
    Panel("Left", frostRect.GetTransform(), mid, {-540, 0}, {240, 2100}, ice, HudSprites::Shadow());
    Panel("Right", frostRect.GetTransform(), mid, {540, 0}, {240, 2100}, ice, HudSprites::Shadow());

    engine::RectTransform& flakes = UiObject("vfxFreeze", t, mid, {0, 0}, {1080, 1920});
    // The flakes keep to the borders, leaving the middle of the board clear.
    const Vector2 spots[] = {{-420, 700}, {380, 760}, {-460, -300}, {450, -200}, {-300, 880}, {250, -860}};
    for (const Vector2& p : spots) {
        engine::UiImage& flake =
            Panel("Flake", flakes.GetTransform(), mid, p, {90, 90}, Color::White(), nullptr, false);
        UiSprites::Apply(flake, UiSprites::Freeze);
    }
    flakes.GetGameObject().SetActive(false);
    panel.vfxFreeze = flakes.GetGameObject();
    return root;
}

// The level tutorials darken and lock the HUD's top (timer, goals) and bottom (boosters) while they teach
// something on the board; what they teach is lifted above it.
void BuildMaskTopBottom(UIGameManager& ui, engine::Transform& root) {
    engine::RectTransform& mask = UiObject("maskTopBottom", root, {0.5f, 0.5f}, {0, 0}, {0, 0});
    // UiObject anchors to a single point; stretching the anchors afterwards with a zero size makes
    // the mask as large as the canvas.
    mask.SetAnchors({0, 0}, {1, 1});
    const Color dark{0, 0, 0, 0.95f};  // as dark as the tutorials' own darkening
    // The top band's 400 units cover the goal row, whose lower edge is 390 below the top. The
    // bottom band reaches 260 above the banner, past the booster buttons, which end at 186.
    for (auto [name, edge, height] :
         {std::tuple{"Top", 1.0f, 400.0f}, std::tuple{"Bottom", 0.0f, Configs::bannerHeight() + 260.0f}}) {
        engine::RectTransform& band = UiObject(name, mask.GetTransform(), {0.5f, edge}, {0, 0}, {0, height});
        band.SetAnchors({0, edge}, {1, edge});
        // Anchor and pivot sit on the same edge, so the band grows inwards from it.
        band.SetPivot({0.5f, edge});
        // Raycasts are left as they are, unlike in Panel, because the band has to catch the taps
        // meant for what lies under it.
        band.GetGameObject().AddComponent<engine::UiImage>().SetColor(dark);
    }
    mask.GetGameObject().SetActive(false);
    ui.maskTopBottom = mask.GetGameObject();
}

// UIGameManager is added before any of the HUD's parts, because the builders below store those
// parts in its fields. The top bar comes before what stands on it, and the tutorial mask comes
// last so that it lies over everything else.
void BuildHud() {
    GameObject& canvasObject = GameObject::Create("HUD");
    // Only the booster buttons take taps; every other HUD graphic lets them through to the board.
    screen_canvas::Make(canvasObject, "UI");
    engine::Transform& root = canvasObject.GetTransform();
    auto& ui = canvasObject.AddComponent<UIGameManager>();
    ui.mainCanvas = root;
    ui.popupCanvas = root;
    canvasObject.AddComponent<PanelEndGame>();

    const Vector2 top{0.5f, 1.0f};
    // Spans 12 to 196 units below the top edge, enough for the timer pill and for the fill bar,
    // which ends at 187.
    RaisedPanel("TopBar", root, top, {0, -104}, {1044, 184}, kBarColor);
    BuildPauseButton(ui, root, top);
    engine::UiImage& levelBadge = Panel("LevelBadge", root, top, {-300, -92}, {210, 84}, kDeep);
    ui.txtLevel = Label("txtLevel", levelBadge.GetTransform(), {0.5f, 0.5f}, {0, 2}, {200, 84}, 44,
                        Color::White(), 0.2f);
    // A longer level text shrinks down to size 28 to stay inside the badge.
    ui.txtLevel->SetAutoSizing(true, 28, 44);
    BuildTimer(ui, root, top);

    engine::UiImage& crownBadge = Panel("CrownCounter", root, top, {372, -92}, {250, 84}, kDeep);
    auto& crown = crownBadge.GetGameObject().AddComponent<GameCrownUI>();
    // The controller gets the whole badge, not just the figures, so the two move and hide
    // together.
    crown.component = crownBadge.GetTransform();
    crown.txtCrownCount = Label("txtCrownCount", crownBadge.GetTransform(), {0.5f, 0.5f}, {0, 2}, {240, 84},
                                52, Color{1.0f, 0.85f, 0.30f});
    ui.crownComponent = crown;
    crownBadge.GetGameObject().SetActive(false);

    BuildGoalLabels(root, top);
    BuildBoosters(root);
    BuildBannerArea(ui, root);
    BuildMaskTopBottom(ui, root);
}

}  // namespace

namespace app {

// Registers factories only; nothing is built until an address is loaded. The popups register
// themselves, while the backdrops and the freeze panel need the current asset system's catalog.
void GamePlayScene::RegisterContent() {
    LevelEditor::RegisterLoader();
    PanelLevelComplete::RegisterPrefab();
    PanelLevelFailed::RegisterPrefab();
    PanelOutOfSpace::RegisterPrefab();
    PanelTimeUp::RegisterPrefab();
    PanelPauseGame::RegisterPrefab();
    PanelAskQuit::RegisterPrefab();
    VictoryTransation::RegisterPrefab();
    ObjectTemplateLoader::Register();
    engine::AssetSystem* assets = engine::AssetSystem::Current();
    // Without an asset system the backdrops, the freeze panel and the purchase popup stay
    // unregistered.
    if (!assets) return;
    struct Look {
        BGType type;
        Color floor, rim;
    };
    // Each background type here gets its own address, so a new type needs an entry before its
    // backdrop can be loaded.
    for (const Look& look : {Look{BGType::Grass, {0.72f, 0.88f, 0.70f}, {0.55f, 0.75f, 0.55f}},
                             Look{BGType::Leather, {0.90f, 0.76f, 0.66f}, {0.72f, 0.55f, 0.45f}},
                             Look{BGType::Wooden, {0.93f, 0.82f, 0.64f}, {0.78f, 0.62f, 0.45f}},
                             Look{BGType::Other, {0.80f, 0.82f, 0.95f}, {0.62f, 0.64f, 0.85f}}}) {
        // The look is captured by value, because the list it comes from is gone by the time the
        // factory runs.
        assets->Catalog().RegisterPrefab(GameBackgroundController::BackgroundAddress(look.type),
                                         [look] { return BuildBackdrop(look.floor, look.rim); });
    }
    assets->Catalog().RegisterPrefab(BoostController::FreezePanelAddress, [] { return BuildFreezePanel(); });
    LevelInfoPurchase::RegisterPrefab();
}

namespace {

// The level-start boosters and their veil: a dark sheet flat between the board's pile (under 4 units) and
// the flying bomb and clock (7 to 8 units up), wide enough to fill the view at that height.
void BuildLevelStartBoosters() {
    GameObject& g = GameObject::Create("MegaBoostController");
    auto& controller = g.AddComponent<MegaBoostController>();
    // The sorting order of 50 also puts the veil in front of the magnet and fan sprites, which use
    // 19 and 20.
    engine::SpriteRenderer& veil = FlatPlate("Mask", g.GetTransform(), {0, 5.5f, kCameraZ},
                                             engine::Sprite::Create(engine::Texture::White(), "veil"), 50);
    // The white texel is a hundredth of a unit wide.
    veil.GetTransform().SetLocalScale({2000, 2000, 1});
    // The scale of 2000 makes the sheet 20 units wide. It starts with zero alpha, so it can be
    // switched on unseen and then faded in.
    veil.SetColor(Color{0.05f, 0.02f, 0.12f, 0});
    veil.GetGameObject().SetActive(false);
    controller.mask = veil;
}

}  // namespace

// Services that may already exist are made only when missing, so arriving from the loading scene
// keeps the ones it left. The visible parts come next and the session object last, when the bar,
// HUD and effects it plays with are in place.
void GamePlayScene::Build(engine::Scene&) {
    // Started directly (no loading scene before it), the level brings the sound service itself.
    if (!SoundController::instance) SoundController::Create();
    // ...and the booster counts, kept for the run as the loading scene would have left them.
    if (!BoostManager::Instance()) {
        GameObject& boosts = GameObject::Create("BoostManager");
        // Keeps the counts across scene changes, so the next level finds this instance and does
        // not make another.
        engine::DontDestroyOnLoad(boosts);
        boosts.AddComponent<BoostManager>();
    }
    BuildWorld(nullptr);
    GameObject& backdrop = GameObject::Create("GameBackground");
    backdrop.AddComponent<GameBackgroundController>();
    BuildBar();
    BuildHud();
    // The booster buttons take taps from the first frame, before any overlay brings the event system.
    platform::OverlayKit::EnsureEventSystem();
    BuildBoosterVisuals();

    GameObject& vfx = GameObject::Create("GameVfxManager");
    auto& effects = vfx.AddComponent<GameVfxManager>();
    // The template is parented to the effects object, so it goes away together with it.
    effects.pre_VfxDestroy = GameVfxManager::BuildTemplate(vfx.GetTransform());

    GameObject& positions = GameObject::Create("UIPositionManager");
    positions.AddComponent<UIPositionManager>();

    GameObject& tracking = GameObject::Create("TrackingMatchAction");
    tracking.AddComponent<TrackingMatchAction>();

    BuildLevelStartBoosters();
    // The level's analytics name the current chapter.
    GameObject& story = GameObject::Create("StoriesManager");
    // The chapters load in the background; Build does not wait for them.
    story.AddComponent<StoriesManager>().InitChapters().Forget();

    GameObject& session = GameObject::Create("GameManager");
    auto& manager = session.AddComponent<GameManager>();
    // Found once: without it every board object would search the scene for it, twice, as the level starts.
    session.AddComponent<PhysicManager>();
    GameObject& context = GameObject::Create("ObjectContext");
    // The context and the bounds are assigned after AddComponent has returned, so the manager must
    // not need them in anything AddComponent itself runs.
    manager.objectContext = context.GetTransform();
    // Only x and z are limited here, because the board's bounds have no height of their own: both
    // y values are 0.
    manager.xMin = kBoardMin.x;
    manager.xMax = kBoardMax.x;
    manager.zMin = kBoardMin.z;
    manager.zMax = kBoardMax.z;
}

}  // namespace app
