/*
 * Assembles a level scene in code. RegisterContent installs the loaders and one prefab factory per
 * backdrop, and Build creates the live objects in order: camera, light and static board, then the
 * backdrop holder, the slot bar, the HUD and last the session object. The board's extents come
 * from two shared constants, so the drawn tray, the colliders, the rescue box and the spawn range
 * agree. The builders connect components by filling their public reference fields, so a component
 * has to exist before anything is stored in it.
 */
#include "game/gameplay/GamePlayScene.h"

#include <string>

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
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/foundation/BGType.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/LabelObjectTarget.h"
#include "game/gameplay/LevelEditor.h"
#include "game/gameplay/ObjectTemplateLoader.h"
#include "game/gameplay/PlaneBox.h"
#include "game/gameplay/TargetLabelController.h"
#include "game/gameplay/UnderBoxController.h"
#include "game/level_screens/CountTimePack.h"
#include "game/level_screens/FillBar.h"
#include "game/level_screens/GameBackgroundController.h"
#include "game/level_screens/GameCrownUI.h"
#include "game/level_screens/UIGameManager.h"
#include "game/level_screens/UIPositionManager.h"

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

namespace {

// The board: the spawn box of the session and the floor and walls that hold the pile.
constexpr Vector3 kBoardMin{-2.3f, 0.0f, -2.9f};
// With y at 0 in both corners the box describes only an area: 2.3 + 2.3 = 4.6 wide and 2.9 + 2.9 =
// 5.8 deep. Change a corner and the walls, rescue box, rim and spawn range follow, but the camera
// and the bar have fixed positions of their own and stay where they are.
constexpr Vector3 kBoardMax{2.3f, 0.0f, 2.9f};
// The bar lies in front of the board (lower z, below it on screen) and under the objects' start height.
constexpr Vector3 kBarPosition{-0.12f, 0.05f, -4.35f};

std::shared_ptr<engine::Material> Flat(Color c) {
    return engine::Material::Create(c);
}

// Position and scale are local, so under a turned parent such as the bar they follow the parent's
// axes.
GameObject& MeshObject(const char* name, engine::PrimitiveType type, Color color, Vector3 position,
                       Vector3 scale, engine::Transform* parent) {
    GameObject& g = GameObject::Create(name, parent);
    g.GetTransform().SetLocalPosition(position);
    g.GetTransform().SetLocalScale(scale);
    auto& r = g.AddComponent<engine::MeshRenderer>();
    r.SetMesh(engine::Primitives::Create(type));
    r.SetSharedMaterial(Flat(color));
    return g;
}

// The look of the floor for each backdrop: a soft pastel tray with a rim, drawn only (the colliders are the
// static board's).
std::unique_ptr<GameObject> BuildBackdrop(Color floor, Color rim) {
    // Built detached and returned as a unique_ptr, so the caller of the factory owns the whole
    // tree and decides where it goes.
    std::unique_ptr<GameObject> root = GameObject::NewDetached("Background");
    // Each part is finished first and then attached to the root. Attach takes over the ownership,
    // so g must not be used after that call, and a current scene manager has to exist when the
    // factory runs.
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
    // Shifted 0.8 towards the near side, the table covers z from -8.2 to 6.6 and so reaches under
    // the bar at -4.35. Its top is at -0.6 + 0.5 = -0.1, just below the floor's, so the two faces
    // do not compete for the same depth. The floor colour is darkened a little less in blue:
    // {0.72, 0.88, 0.70} becomes about {0.62, 0.76, 0.63}.
    add("Table", {0, -0.6f, -0.8f}, {w + 6, 1, d + 9},
        Color{floor.r * 0.86f, floor.g * 0.86f, floor.b * 0.9f});
    // The top face is at -0.25 + 0.25 = 0, the height of the board corners. The extra 0.1 on each
    // side runs under the rim, so no gap shows at the edge.
    add("Floor", {0, -0.25f, 0}, {w + 0.2f, 0.5f, d + 0.2f}, floor);
    // The offset is half the rim's thickness, which puts the inner face on the board's edge:
    // centre -2.5, faces at -2.7 and -2.3.
    add("RimLeft", {kBoardMin.x - 0.2f, 0.05f, 0}, {0.4f, 0.6f, d + 0.8f}, rim);
    add("RimRight", {kBoardMax.x + 0.2f, 0.05f, 0}, {0.4f, 0.6f, d + 0.8f}, rim);
    // A width of 4.6 + 0.8 = 5.4 takes the end rims out to the side rims' outer faces at 2.7,
    // which closes the corners.
    add("RimFar", {0, 0.05f, kBoardMax.z + 0.2f}, {w + 0.8f, 0.6f, 0.4f}, rim);
    add("RimNear", {0, 0.05f, kBoardMin.z - 0.2f}, {w + 0.8f, 0.6f, 0.4f}, rim);
    return root;
}

void BuildWorld(engine::Transform*) {
    GameObject& cam = GameObject::Create("Main Camera");
    auto& camera = cam.AddComponent<engine::Camera>();
    camera.SetMain(true);
    // A narrow view from high above keeps the objects' shapes; it frames the board, the bar and the HUD.
    camera.SetFieldOfView(30);
    // Seen from a height of 19.5, the near plane at 5 cuts off whatever rises above y 14.5, and
    // the far plane lies well below the table.
    camera.SetNearClipPlane(5);
    camera.SetFarClipPlane(60);
    camera.SetBackgroundColor(Color{0.96f, 0.90f, 0.84f});
    // The pitch of 90 looks straight down. The z of -0.55 moves the view off the board's centre
    // towards the bar.
    cam.GetTransform().SetPosition({0, 19.5f, -0.55f});
    cam.GetTransform().SetRotation(engine::Quaternion::Euler({90, 0, 0}));

    GameObject& sun = GameObject::Create("Directional Light");
    auto& light = sun.AddComponent<engine::Light>();
    light.SetColor(Color{1.0f, 0.96f, 0.88f});
    light.SetIntensity(1.1f);
    light.SetShadows(engine::LightShadows::Soft);
    light.SetShadowStrength(0.45f);
    // The slanted light throws shadows beside the objects. Straight from above they would lie
    // underneath, out of sight of a camera that looks down.
    sun.GetTransform().SetRotation(engine::Quaternion::Euler({62, -28, 0}));

    engine::StaticBoardDef board;
    board.innerMin = kBoardMin;
    board.innerMax = kBoardMax;
    engine::StaticBoard::Create(board);
    // Without a physics world the scene is still built, only no rescue box is set. The box has the
    // same corners as the inside of the walls.
    if (engine::PhysicsWorld* physics = engine::PhysicsWorld::Current()) {
        engine::BoardRescueDef rescue;
        rescue.boardMin = kBoardMin;
        rescue.boardMax = kBoardMax;
        physics->SetRescue(rescue);
    }
}

void BuildBar() {
    GameObject& bar = GameObject::Create("UnderBox");
    bar.GetTransform().SetPosition(kBarPosition);
    // Turned half round: the slot offsets run along -x, so slot 0 is on the player's left and the bar's x for
    // each slot count centres the row.
    bar.GetTransform().SetRotation(engine::Quaternion::Euler({0, 180, 0}));
    // Added before the slots, because the loop reads start_pos_x and distance_x from it and fills
    // its planeBoxes.
    auto& controller = bar.AddComponent<UnderBoxController>();
    // Under the half turn the local x of -0.12 becomes +0.12 and cancels the bar's own -0.12, so
    // the tray is centred on world x 0. Its top is at 0.05 - 0.12 + 0.08 = 0.01, which leaves the
    // slot faces at 0.05 visible above it.
    MeshObject("BarTray", engine::PrimitiveType::Box, Color{0.55f, 0.42f, 0.68f}, {-0.12f, -0.12f, 0},
               {6.3f, 0.16f, 1.15f}, &bar.GetTransform())
        .GetComponent<engine::MeshRenderer>()
        ->SetCastShadows(false);
    // One world unit square from the plain white texture, tinted per slot.
    std::shared_ptr<engine::Texture> white = engine::Texture::White();
    // The texture's width doubles as the pixels per unit: 4 pixels at 4 per unit would give 1
    // unit. The scales of 0.74 below are therefore sizes in world units.
    const float side = static_cast<float>(white->GetWidth());
    std::shared_ptr<engine::Sprite> square = engine::Sprite::Create(
        white, {0, 0, side, static_cast<float>(white->GetHeight())}, {0.5f, 0.5f}, side, "slot");
    // Slots are appended in index order, so planeBoxes[i] is the slot at start_pos_x + distance_x
    // * i. Anything that breaks this order would mix up slots and positions.
    for (int i = 0; i < 7; ++i) {
        GameObject& slot = GameObject::Create("PlaneBox " + std::to_string(i), &bar.GetTransform());
        slot.GetTransform().SetLocalPosition({controller.start_pos_x + controller.distance_x * i, 0, 0});
        auto& box = slot.AddComponent<PlaneBox>();
        GameObject& face = GameObject::Create("Slot", &slot.GetTransform());
        // A quarter turn about x lays the upright square flat, facing the camera above.
        face.GetTransform().SetLocalRotation(engine::Quaternion::Euler({90, 0, 0}));
        face.GetTransform().SetLocalScale({0.74f, 0.74f, 1});
        auto& sprite = face.AddComponent<engine::SpriteRenderer>();
        sprite.SetSprite(square);
        sprite.SetColor(Color{0.93f, 0.88f, 0.98f});
        box.sprSlot = sprite;
        GameObject& warn = GameObject::Create("Warning", &slot.GetTransform());
        // Lifted by 0.01 so that it does not flicker against the slot face, which has the same
        // size and place.
        warn.GetTransform().SetLocalPosition({0, 0.01f, 0});
        warn.GetTransform().SetLocalRotation(engine::Quaternion::Euler({90, 0, 0}));
        warn.GetTransform().SetLocalScale({0.74f, 0.74f, 1});
        auto& warnSprite = warn.AddComponent<engine::SpriteRenderer>();
        warnSprite.SetSprite(square);
        // Alpha 0 keeps the warning unseen while its object stays active; raising the alpha is
        // enough to show it.
        warnSprite.SetColor(Color{1.0f, 0.35f, 0.35f, 0});
        box.sprSlotWarning = warnSprite;
        // An empty transform that only marks a point 0.25 above the slot's face.
        GameObject& center = GameObject::Create("Center", &slot.GetTransform());
        center.GetTransform().SetLocalPosition({0, 0.25f, 0});
        box.centerPosTf = center.GetTransform();
        controller.planeBoxes.push_back(box);
    }
}

// Both anchors are the same point, so the rect does not stretch with its parent: size is its plain
// width and height, and position counts from that anchor.
engine::RectTransform& UiObject(const char* name, engine::Transform& parent, Vector2 anchor, Vector2 position,
                                Vector2 size) {
    GameObject& g = GameObject::Create(name, &parent);
    auto& rect = g.AddComponent<engine::RectTransform>();
    rect.SetAnchors(anchor, anchor);
    rect.SetAnchoredPosition(position);
    rect.SetSizeDelta(size);
    return rect;
}

// Gives the HUD texts one common style. Wrapping is off, so a long text stays on one line instead
// of breaking inside its box.
engine::Text& Label(const char* name, engine::Transform& parent, Vector2 anchor, Vector2 position,
                    Vector2 size, float fontSize, Color color) {
    engine::RectTransform& rect = UiObject(name, parent, anchor, position, size);
    auto& text = rect.GetGameObject().AddComponent<engine::Text>();
    text.SetFontSize(fontSize);
    text.SetColor(color);
    text.SetAlignment(engine::TextAlignH::Center, engine::TextAlignV::Middle);
    text.SetWordWrapping(false);
    text.SetOutlineColor(Color{0.30f, 0.18f, 0.45f});
    text.SetOutlineWidth(0.2f);
    return text;
}

engine::UiImage& Panel(const char* name, engine::Transform& parent, Vector2 anchor, Vector2 position,
                       Vector2 size, Color color) {
    engine::RectTransform& rect = UiObject(name, parent, anchor, position, size);
    auto& image = rect.GetGameObject().AddComponent<engine::UiImage>();
    image.SetColor(color);
    return image;
}

void BuildHud() {
    GameObject& canvasObject = GameObject::Create("HUD");
    auto& canvas = canvasObject.AddComponent<engine::Canvas>();
    canvas.SetRenderMode(engine::RenderMode::ScreenSpaceOverlay);
    canvas.SetSortingLayerName("UI");
    auto& scaler = canvasObject.AddComponent<engine::CanvasScaler>();
    scaler.SetUiScaleMode(engine::CanvasScaleMode::ScaleWithScreenSize);
    scaler.SetReferenceResolution({1080, 1920});
    // Width and height count equally: on a screen with other proportions than 1080 by 1920 the
    // scale lies between the two ratios.
    scaler.SetMatchWidthOrHeight(0.5f);
    engine::Transform& root = canvasObject.GetTransform();
    auto& ui = canvasObject.AddComponent<UIGameManager>();
    // One canvas plays both parts, so popups share the HUD's scaling and sorting layer.
    ui.mainCanvas = root;
    ui.popupCanvas = root;

    const Vector2 top{0.5f, 1.0f};
    const Color white{1, 1, 1};
    // Centred 120 below the top edge and 240 high, it covers the top 240 units. The level text,
    // the timer and the timer bar, whose lower edge is at -218, all lie on it.
    Panel("TopBar", root, top, {0, -120}, {1080, 240}, Color{0.62f, 0.47f, 0.80f, 0.92f});
    ui.txtLevel = Label("txtLevel", root, top, {-330, -90}, {360, 90}, 58, white);

    engine::RectTransform& timerRect = UiObject("TimePack", root, top, {250, -90}, {420, 110});
    auto& pack = timerRect.GetGameObject().AddComponent<CountTimePack>();
    ui.timePack = pack;
    engine::UiImage& redBg = Panel("redBg", timerRect.GetTransform(), {0.5f, 0.5f}, {0, 0}, {420, 110},
                                   Color{0.92f, 0.30f, 0.33f, 0.85f});
    pack.redBg = redBg.GetGameObject();
    engine::UiImage& almost =
        Panel("bgAlmostOutOfTime", root, top, {0, -260}, {1080, 12}, Color{1, 0.3f, 0.3f});
    pack.bgAlmostOutOfTime = almost.GetGameObject();
    pack.txtTimer = Label("txtTimer", timerRect.GetTransform(), {0.5f, 0.5f}, {0, 0}, {420, 110}, 72, white);

    // The timer bar: a track and the fill that empties from the right.
    engine::RectTransform& barRect = UiObject("FillBarTimer", root, top, {0, -205}, {980, 26});
    auto& fillBar = barRect.GetGameObject().AddComponent<FillBar>();
    ui.fillBarTimer = fillBar;
    Panel("Track", barRect.GetTransform(), {0.5f, 0.5f}, {0, 0}, {980, 26}, Color{0.36f, 0.26f, 0.50f});
    engine::UiImage& fill =
        Panel("Fill", barRect.GetTransform(), {0, 0.5f}, {0, 0}, {980, 26}, Color{0.45f, 0.85f, 0.45f});
    // Anchor and pivot at the left middle pin the fill's left edge to the track's left end, so a
    // smaller width takes away from the right: at 490 of 980 the left half remains. The position
    // is set again after the pivot to put that edge exactly on the anchor.
    fill.GetComponent<engine::RectTransform>()->SetPivot({0, 0.5f});
    fill.GetComponent<engine::RectTransform>()->SetAnchoredPosition({0, 0});
    // The same object is handed out twice: FillBar gets its rect, the timer pack gets its image.
    fillBar.fill = *fill.GetComponent<engine::RectTransform>();
    pack.fillBar = fill;

    ui.txtTimeAdd = Label("txtTimeAdd", timerRect.GetTransform(), {0.5f, 0.5f}, {0, 0}, {200, 80}, 54,
                          Color{0.55f, 1.0f, 0.55f});
    // Switched off only after the reference is stored, so the text can be reached and activated
    // later.
    ui.txtTimeAdd->GetGameObject().SetActive(false);

    engine::RectTransform& crownRect = UiObject("CrownCounter", root, top, {420, -330}, {140, 90});
    auto& crown = crownRect.GetGameObject().AddComponent<GameCrownUI>();
    crown.component = crownRect.GetTransform();
    crown.txtCrownCount =
        Label("txtCrownCount", crownRect.GetTransform(), {0.5f, 0.5f}, {0, 0}, {140, 90}, 54, white);
    ui.crownComponent = crown;
    crownRect.GetGameObject().SetActive(false);

    // Goal labels: a row under the timer bar, one label per goal entry, laid out as they are made.
    engine::RectTransform& row = UiObject("TargetLabels", root, top, {0, -340}, {1000, 170});
    auto& labels = row.GetGameObject().AddComponent<TargetLabelController>();
    labels.layout = row.GetTransform();
    // A sample label that stays inactive under the row and serves as labelPrefab. It is a scene
    // object and not an asset, so it lives only as long as the HUD.
    engine::RectTransform& tpl =
        UiObject("LabelObjectTarget", row.GetTransform(), {0.5f, 0.5f}, {0, 0}, {150, 150});
    auto& label = tpl.GetGameObject().AddComponent<LabelObjectTarget>();
    label.canvasGroup = tpl.GetGameObject().AddComponent<engine::CanvasGroup>();
    Panel("Frame", tpl.GetTransform(), {0.5f, 0.5f}, {0, 0}, {150, 150}, Color{1, 1, 1, 0.9f});
    label.img = Panel("Icon", tpl.GetTransform(), {0.5f, 0.5f}, {0, 10}, {110, 110}, Color{1, 1, 1});
    // Icons of other proportions fit into the 110 by 110 box without being distorted.
    label.img->SetPreserveAspect(true);
    label.txtCount = Label("txtCount", tpl.GetTransform(), {0.5f, 0.5f}, {38, -48}, {90, 70}, 52, white);
    engine::UiImage& tick =
        Panel("Tick", tpl.GetTransform(), {0.5f, 0.5f}, {38, -48}, {56, 56}, Color{0.35f, 0.8f, 0.35f});
    // Scale 0 in x and y hides the tick although its object is active. It is centred on the same
    // spot as the count, so both should not be shown at full size together.
    tick.GetTransform().SetLocalScale({0, 0, 1});
    label.iconTick = tick.GetTransform();
    tpl.GetGameObject().SetActive(false);
    labels.labelPrefab = tpl.GetGameObject();
    // Sized to the whole reference screen and placed under the root, so the row's layout does not
    // touch it. It starts both fully transparent and inactive, and showing it takes a change to
    // each.
    labels.blackPanel = Panel("BlackPanel", root, {0.5f, 0.5f}, {0, 0}, {1080, 1920}, Color{0, 0, 0, 0});
    labels.blackPanel->GetGameObject().SetActive(false);
}

}  // namespace

void GamePlayScene::RegisterContent() {
    // The two loaders are registered before the asset system is looked up; only the backdrop
    // prefabs below are skipped when there is none.
    LevelEditor::RegisterLoader();
    ObjectTemplateLoader::Register();
    engine::AssetSystem* assets = engine::AssetSystem::Current();
    if (!assets) return;
    struct Look {
        BGType type;
        Color floor, rim;
    };
    // One entry per backdrop type. Its address comes from GameBackgroundController, so the
    // registering side and the controller use one naming rule.
    for (const Look& look : {Look{BGType::Grass, {0.72f, 0.88f, 0.70f}, {0.55f, 0.75f, 0.55f}},
                             Look{BGType::Leather, {0.90f, 0.76f, 0.66f}, {0.72f, 0.55f, 0.45f}},
                             Look{BGType::Wooden, {0.93f, 0.82f, 0.64f}, {0.78f, 0.62f, 0.45f}},
                             Look{BGType::Other, {0.80f, 0.82f, 0.95f}, {0.62f, 0.64f, 0.85f}}}) {
        // The look is captured by value: the list it comes from ends with the loop, while the
        // factory can run later.
        assets->Catalog().RegisterPrefab(GameBackgroundController::BackgroundAddress(look.type),
                                         [look] { return BuildBackdrop(look.floor, look.rim); });
    }
}

void GamePlayScene::Build(engine::Scene&) {
    BuildWorld(nullptr);
    GameObject& backdrop = GameObject::Create("GameBackground");
    backdrop.AddComponent<GameBackgroundController>();
    BuildBar();
    BuildHud();

    GameObject& positions = GameObject::Create("UIPositionManager");
    positions.AddComponent<UIPositionManager>();

    // Created last, when the board, the bar and the HUD are in place.
    GameObject& session = GameObject::Create("GameManager");
    auto& manager = session.AddComponent<GameManager>();
    GameObject& context = GameObject::Create("ObjectContext");
    manager.objectContext = context.GetTransform();
    // The session gets the full inside of the walls as its range: x from -2.3 to 2.3 and z from
    // -2.9 to 2.9.
    manager.xMin = kBoardMin.x;
    manager.xMax = kBoardMax.x;
    manager.zMin = kBoardMin.z;
    manager.zMax = kBoardMax.z;
}
