/*
 * Builds the home screen's level and star chests and the tokens that fly into them. BuildChest
 * creates a chest's button, skeleton and progress bar, then stores them in the given manager and a
 * ChestRewardController, which take over from there. The tokens are built apart from the chests
 * and returned through the caller's references. Sorting orders tie the two together: chests draw
 * at 5, tokens at 10.
 */
#include "game/events/HomeChests.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/events/ChessManagerBase.h"
#include "game/events/ChestRewardController.h"
#include "game/events/FlyRewardItem.h"
#include "game/foundation/UiManager.h"
#include "game/foundation/UiSprites.h"
#include "platform/ui/OverlayKit.h"

namespace {

using engine::Color;
using platform::OverlayKit;

const Color kBarBack{0.36f, 0.22f, 0.52f};
const Color kInk{0.25f, 0.1f, 0.35f};
constexpr float kBarWidth = 230;
// Skeleton units to canvas units: the sample chest is about 240 wide.
constexpr float kChestScale = 0.75f;

// openProgress is a pointer to a UiManager method. The manager is looked up at the click, so the
// chest can be built before one exists, and a click without one does nothing.
void BuildChest(const char* name, engine::Transform& parent, engine::Vector2 at, const char* skin, Color fill,
                ChessManagerBase& manager, engine::Task<> (UiManager::*openProgress)()) {
    engine::RectTransform& widget = OverlayKit::Rect(name, parent, {0.5f, 0.5f}, at, {260, 300});
    // The whole chest is the button of its progress popup.
    OverlayKit::Fill(widget, Color::Clear());
    (void)widget.GetGameObject().AddComponent<engine::Button>().OnClick().Add([openProgress] {
        if (UiManager* ui = UiManager::instance.Get()) (ui->*openProgress)().Forget();
    });
    engine::RectTransform& container =
        OverlayKit::Rect("iconContainer", widget.GetTransform(), {0.5f, 0.5f}, {0, -30}, {240, 240});
    // A canvas of its own lifts the chest out of the parent's draw order. The controller receives
    // it too, along with the skeleton.
    auto& canvas = container.GetGameObject().AddComponent<engine::Canvas>();
    canvas.SetOverrideSorting(true);
    canvas.SetSortingLayerName("UI");
    canvas.SetSortingOrder(5);
    auto& chest = container.GetGameObject().AddComponent<engine::SkeletonGraphic>();
    chest.SetScale(kChestScale);
    // Clicks pass the skeleton and reach the transparent fill of the whole widget.
    chest.SetRaycastTarget(false);

    engine::RectTransform& bar =
        OverlayKit::Rect("bar", widget.GetTransform(), {0.5f, 0.5f}, {0, -120}, {kBarWidth, 44});
    OverlayKit::Rounded(bar, 22, kBarBack).SetRaycastTarget(false);
    // The inset of 5 leaves a fill 220 by 34 in the 230 by 44 bar, and the radius of 17 is half of
    // 34.
    engine::UiImage& fillBar =
        OverlayKit::Rounded(OverlayKit::Stretch("img_procesBar", bar.GetTransform(), 5), 17, fill);
    fillBar.SetType(engine::ImageType::Filled);
    fillBar.SetFillMethod(engine::FillMethod::Horizontal);
    // Empty until the manager sets the progress; the text below it starts blank as well.
    fillBar.SetFillAmount(0);
    fillBar.SetRaycastTarget(false);
    platform::LabelStyle style;
    style.fontSize = 34;
    style.outline = kInk;
    style.outlineWidth = 0.3f;
    engine::Text& count = OverlayKit::Label(OverlayKit::Stretch("txtProcess", bar.GetTransform()), "", style);
    count.SetRaycastTarget(false);

    auto& controller = widget.GetGameObject().AddComponent<ChestRewardController>();
    controller.iconContainer = container.GetTransform();
    controller.boxChest = chest;
    controller.chestCanvas = canvas;
    controller.skin = skin;
    // Overwrites the manager's three references, so building a second chest for the same manager
    // would leave the first without updates.
    manager.chestRewardController = controller;
    manager.img_procesBar = fillBar;
    manager.txtProcess = count;
}

}  // namespace

// The chests sit 300 units left and right of the parent's centre. They differ in skin, fill
// colour, manager and popup.
void HomeChests::Build(engine::Transform& parent, ChessManagerBase& levelChest, ChessManagerBase& starChest) {
    BuildChest("LevelChest", parent, {-300, 0}, "default", Color{0.45f, 0.85f, 0.35f}, levelChest,
               &UiManager::LoadLevelChestProcessPU);
    BuildChest("StarChest", parent, {300, 0}, "star", Color{1.0f, 0.78f, 0.2f}, starChest,
               &UiManager::LoadStarChestProcessPU);
}

void HomeChests::BuildFlyTokens(engine::Transform& parent, engine::Ref<FlyRewardItem>& flyLevel,
                                std::vector<engine::Ref<FlyRewardItem>>& flyStars) {
    // Makes a token at the parent's centre. The lambda borrows parent by reference, which holds
    // because it is called only within this function.
    auto token = [&parent](const char* name, const UiSprite& sprite, engine::Vector2 size) -> FlyRewardItem& {
        engine::RectTransform& rect = OverlayKit::Rect(name, parent, {0.5f, 0.5f}, {0, 0}, size);
        auto& canvas = rect.GetGameObject().AddComponent<engine::Canvas>();
        canvas.SetOverrideSorting(true);
        canvas.SetSortingLayerName("UI");
        // Above the chests' 5 on the same layer, so a token stays visible as it lands.
        canvas.SetSortingOrder(10);
        auto& fly = rect.GetGameObject().AddComponent<FlyRewardItem>();
        engine::UiImage& image = rect.GetGameObject().AddComponent<engine::UiImage>();
        UiSprites::Apply(image, sprite);
        image.SetRaycastTarget(false);
        fly.itemSprite = image;
        // Tokens start inactive, and the flight code doesn't activate them: the caller has to do
        // so first.
        rect.GetGameObject().SetActive(false);
        return fly;
    };
    FlyRewardItem& level = token("flyLevel", UiSprites::ButtonBlue, {150, 100});
    platform::LabelStyle style;
    style.fontSize = 48;
    style.outline = kInk;
    style.outlineWidth = 0.3f;
    // The level token alone gets a count label. On the stars txtCount stays unset, and
    // SetItemCount does nothing there.
    level.txtCount = OverlayKit::Label(OverlayKit::Stretch("txtCount", level.GetTransform()), "+1", style);
    flyLevel = level;
    // Adds three stars to whatever the vector holds: an empty one ends with 3, and a second call
    // would make it 6.
    for (int i = 0; i < 3; ++i) flyStars.emplace_back(token("flyStar", UiSprites::Star, {110, 110}));
}
