/*
 * Builds the road map popup's template in code and drives the header and list of the map made from
 * it. OnEnable fills the header from MenuCrownChallenge and Configs, and Start gives the list one
 * callback that builds a row and one that binds it to a step. The number of rows follows a frame
 * later, together with the scroll to the player's place. From then on Update rewrites the
 * countdown while the crown widget's one-second event turns the clock. Progress is read here and
 * never changed, though binding a passed row may write its claimed flag.
 */
#include "game/events/CrownRoadMapManager.h"

#include <fmt/format.h>

#include "engine/assets/AssetSystem.h"
#include "engine/scene/CloneMap.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/task/Awaitables.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RecyclingListView.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/events/CrowChallengeIcon.h"
#include "game/events/CrownRoadMapNode.h"
#include "game/events/MenuCrownChallenge.h"
#include "game/events/MenuCrownIconGift.h"
#include "game/foundation/Configs.h"
#include "game/foundation/IconClockAnimation.h"
#include "game/foundation/PopUpShell.h"
#include "game/foundation/TGlobal.h"
#include "game/foundation/UiManager.h"
#include "game/foundation/UiSprites.h"
#include "platform/ui/OverlayKit.h"

namespace {

using engine::Color;
using engine::Vector2;
using platform::OverlayKit;

const Color kBrown{0.35f, 0.19f, 0.09f};
const Color kBarBack{0.20f, 0.11f, 0.38f};
const Color kBarFill{1.0f, 0.80f, 0.22f};
// Size of a row. BuildNode and the list's SetItemSize must both use it, or rows would overlap or
// drift from the positions the list computes.
constexpr Vector2 kItem{760, 170};

// Makes a blank row without step data. The list's second callback fills it through SetDisplayNode
// and does so again when the row is reused, so nothing that depends on a step belongs here.
engine::GameObject& BuildNode(engine::RectTransform& content) {
    engine::RectTransform& rect = PopUpShell::Rect("CrownRoadMapNode", content.GetTransform(), {0, 0}, kItem);
    engine::GameObject& g = rect.GetGameObject();
    auto& node = g.AddComponent<CrownRoadMapNode>();
    auto& group = g.AddComponent<engine::CanvasGroup>();
    // The row starts transparent, which hides its empty labels and placeholder coin until
    // SetDisplayNode fades it in.
    group.SetAlpha(0);
    node.itemCanvasGroup = group;
    engine::Transform& t = rect.GetTransform();
    // The pink and green backs fill the same rectangle, and both are active until the first bind.
    // SetLook then leaves one of them on.
    engine::RectTransform& pink = PopUpShell::Rect("IconPink", t, {0, 0}, kItem);
    OverlayKit::Rounded(pink, 40, Color{0.96f, 0.55f, 0.72f}).SetRaycastTarget(false);
    node.iconPink = pink.GetGameObject();
    engine::RectTransform& green = PopUpShell::Rect("IconGreen", t, {0, 0}, kItem);
    OverlayKit::Rounded(green, 40, Color{0.45f, 0.80f, 0.40f}).SetRaycastTarget(false);
    node.iconGreen = green.GetGameObject();
    // 24 units larger than the row both ways, so 784 by 194: a rim of 12 on each side. The radius
    // grows by the same 12, from 40 to 52, which keeps the rim even around the corners.
    engine::RectTransform& glow = PopUpShell::Rect("VfxCurrent", t, {0, 0}, {kItem.x + 24, kItem.y + 24});
    OverlayKit::Rounded(glow, 52, Color{1.0f, 0.85f, 0.25f, 0.55f}).SetRaycastTarget(false);
    // Created after the two backs, so it has to move to the front of the sibling order to be drawn
    // behind them.
    glow.GetTransform().SetAsFirstSibling();
    node.vfxCurrent = glow.GetGameObject();
    node.txtLevel = PopUpShell::Label("TxtLevel", t, "", {-300, 0}, {120, 90}, 64);
    engine::UiImage& icon = PopUpShell::Image("Icon", t, UiSprites::Coin, {0, 10}, {110, 110});
    icon.SetPreserveAspect(true);
    node.icon = icon;
    node.txt_rewardCount = PopUpShell::Label("TxtCount", t, "", {0, -58}, {260, 50}, 40);
    // Lock and tick share one spot. The looks turn on one or the other, never both.
    node.iconLock = PopUpShell::Image("Lock", t, UiSprites::Lock, {290, 0}, {80, 80}).GetGameObject();
    node.iconTick = PopUpShell::Image("Tick", t, UiSprites::Tick, {290, 0}, {90, 90}).GetGameObject();
    return g;
}

}  // namespace

void CrownRoadMapManager::Awake() {
    // The first live map keeps the slot. A later one destroys its own object and returns before it
    // can overwrite the reference.
    if (instance && instance.Get() != this) {
        engine::Destroy(GetGameObject());
        return;
    }
    instance = this;
}

// The template's references point at the template's own parts, and this turns them towards the
// matching parts of the clone. A new reference filled in RegisterPrefab needs a line here too.
void CrownRoadMapManager::RemapReferences(const engine::CloneMap& map) {
    map.Remap(list);
    map.Remap(txt_process);
    map.Remap(txt_time);
    map.Remap(txt_level);
    map.Remap(fill_bar);
    map.Remap(iconClockAnimation);
    map.Remap(menuCrownIconGift);
}

void CrownRoadMapManager::Start() {
    engine::RecyclingListView* view = list.Get();
    if (!view) return;
    // Neither callback captures the map. The bind callback asks for the steps again at each call,
    // so it holds no reference into the track between binds.
    view->SetCallbacks(
        [](engine::RectTransform& content) -> engine::GameObject& { return BuildNode(content); },
        [](engine::GameObject& item, int index) {
            auto* node = item.GetComponent<CrownRoadMapNode>();
            const auto& steps = MenuCrownChallenge::Steps();
            // A row index past the end of the track is skipped, and the row keeps what it showed
            // before.
            if (node && index < static_cast<int>(steps.size()))
                node->SetDisplayNode(steps[static_cast<std::size_t>(index)], index).Forget();
        });
    FetchMoreItemsFromDataSourceAndUpdate(static_cast<int>(MenuCrownChallenge::Steps().size())).Forget();
}

// Adds count to the rows already in the list instead of replacing them: a second call with 20
// would make 40 rows, the last 20 without a step to show.
engine::Task<void> CrownRoadMapManager::FetchMoreItemsFromDataSourceAndUpdate(int count) {
    engine::Ref<CrownRoadMapManager> self(this);
    co_await engine::NextFrame();
    // The map may have been released during the frame's wait, so self is tested before any member
    // is touched.
    if (!self) co_return;
    engine::RecyclingListView* view = list.Get();
    if (!view) co_return;
    view->SetItemCount(view->GetItemCount() + count);
    // The level is a zero-based index. At level 4 the list scrolls to row 3, the last passed step,
    // with the current one right after it. At level 0 there is no earlier row and the list stays
    // at the top.
    if (Configs::CurrentRoadMapLevel > 0) view->ScrollTo(Configs::CurrentRoadMapLevel - 1);
}

void CrownRoadMapManager::OnEnable() {
    // The callback captures this, so the handle is kept and OnDisable must remove it before the
    // map goes away.
    if (MenuCrownChallenge* crown = MenuCrownChallenge::instance.Get())
        secondHandle = crown->onOneSecondChange.Add([this] { ChangeHandClock(); });
    ShowCrownProcess();
}

void CrownRoadMapManager::OnDisable() {
    // The event belongs to the widget. If the widget is gone, there is no subscription left to
    // remove.
    if (MenuCrownChallenge* crown = MenuCrownChallenge::instance.Get())
        crown->onOneSecondChange.Remove(secondHandle);
}

void CrownRoadMapManager::Update() {
    MenuCrownChallenge* crown = MenuCrownChallenge::instance.Get();
    engine::Text* text = txt_time.Get();
    if (!crown || !text) return;
    // The text changes once a second; no formatting in the frames between.
    const int second = static_cast<int>(crown->TotalSeconds);
    // shownSecond starts at -1, so a countdown of zero or more is written on the first frame that
    // has both the widget and the text.
    if (second == shownSecond) return;
    shownSecond = second;
    text->SetText(crown->GetTimeRemaining());
}

void CrownRoadMapManager::ChangeHandClock() {
    if (IconClockAnimation* clock = iconClockAnimation.Get()) clock->RunHandClock();
}

void CrownRoadMapManager::ShowCrownProcess() {
    MenuCrownIconGift* gift = menuCrownIconGift.Get();
    // A finished track has no current step, so this case must return before the step's data is
    // read below. The level text is left as it was.
    if (MenuCrownChallenge::IsFullLevel()) {
        if (gift) gift->GetGameObject().SetActive(false);
        if (engine::UiImage* bar = fill_bar.Get()) bar->SetFillAmount(1);
        if (engine::Text* text = txt_process.Get()) text->SetText("Completed all challenges");
        return;
    }
    const RewardThresholdNode& step = MenuCrownChallenge::GetRoadMapNodeData();
    // A step without rewards leaves the gift as it stands. Otherwise the first reward alone is
    // shown, as in the rows of the list.
    if (gift && !step.rewardItemData.empty()) {
        const RewardItemData& reward = step.rewardItemData.front();
        gift->Init(reward.icon, reward.count, reward.contact).Forget();
    }
    // Shown from one: index 4 reads "5", the same number its row carries.
    if (engine::Text* level = txt_level.Get())
        level->SetText(std::to_string(Configs::CurrentRoadMapLevel + 1));
    const int total = Configs::TotalCrownsCollected;
    const float need = MenuCrownChallenge::CrownRequire();
    // need is a float, so the division keeps its fraction: 3 crowns of 10 fill 0.3 of the bar.
    if (engine::UiImage* bar = fill_bar.Get()) bar->SetFillAmount(static_cast<float>(total) / need);
    // fmt writes the float in its shortest form, where std::to_string would add six decimals to
    // it.
    if (engine::Text* text = txt_process.Get())
        text->SetText(std::to_string(total) + "/" + fmt::format("{}", need));
}

void CrownRoadMapManager::OpenIntroduce() {
    if (UiManager* ui = UiManager::instance.Get()) ui->LoadCrownChallengeIntroduce().Forget();
}

void CrownRoadMapManager::CloseRoadMap() {
    if (UiManager* ui = UiManager::instance.Get()) ui->ResleaseCrownChallengeRoadMap().Forget();
}

// Registers a function that builds the popup, not a finished object. Without a current asset
// system nothing is registered.
void CrownRoadMapManager::RegisterPrefab() {
    engine::AssetSystem* assets = engine::AssetSystem::Current();
    if (!assets) return;
    assets->Catalog().RegisterPrefab(kAddress, [] {
        PopUpShell shell = PopUpShell::Build(
            "CrownChallengeRoadMap", TGlobal::GetLocalizedString("Events", "crown_challenge"), {900, 1500});
        engine::GameObject& root = *shell.root;
        auto& map = root.AddComponent<CrownRoadMapManager>();
        engine::Transform& body = shell.body->GetTransform();
        engine::UiImage& crown =
            PopUpShell::Image("Crown", body, UiSprites::CrownBlue, {-330, 560}, {110, 110});
        crown.GetGameObject().AddComponent<CrowChallengeIcon>().crownIcon = crown;
        map.txt_time = PopUpShell::Label("TxtTime", body, "", {-120, 590}, {260, 60}, 48, kBrown);
        map.txt_level = PopUpShell::Label("TxtLevel", body, "", {-330, 470}, {110, 60}, 44);
        engine::RectTransform& back = PopUpShell::Rect("BarBack", body, {-40, 500}, {420, 52});
        OverlayKit::Rounded(back, 26, kBarBack).SetRaycastTarget(false);
        // The inset of 6 turns the 420 by 52 back into a fill of 408 by 40. The radius of 20 is
        // half that height, so the ends stay round like those of the back.
        engine::RectTransform& fillRect = OverlayKit::Stretch("Fill", back.GetTransform(), 6);
        engine::UiImage& fill = OverlayKit::Rounded(fillRect, 20, kBarFill);
        // The fill amount set by ShowCrownProcess cuts the image only in the Filled type; the
        // horizontal method makes it grow sideways.
        fill.SetType(engine::ImageType::Filled);
        fill.SetFillMethod(engine::FillMethod::Horizontal);
        map.fill_bar = fill;
        map.txt_process = PopUpShell::Label("TxtProcess", back.GetTransform(), "", {0, 0}, {420, 52}, 34);
        engine::RectTransform& giftRect = PopUpShell::Rect("Reward", body, {270, 520}, {120, 120});
        auto& gift = giftRect.GetGameObject().AddComponent<MenuCrownIconGift>();
        gift.iconGift =
            PopUpShell::Image("Icon", giftRect.GetTransform(), UiSprites::Coin, {0, 10}, {100, 100});
        gift.txtCount = PopUpShell::Label("Count", giftRect.GetTransform(), "", {0, -50}, {200, 48}, 36);
        map.menuCrownIconGift = gift;

        engine::RectTransform& viewRect = PopUpShell::Rect("Scroll", body, {0, -130}, {800, 1140});
        engine::GameObject& view = viewRect.GetGameObject();
        // Clips the rows to the 800 by 1140 window while the content moves behind it.
        view.AddComponent<engine::RectMask2D>();
        OverlayKit::Fill(viewRect, Color(0, 0, 0, 0));  // the drag area
        auto& scroll = view.AddComponent<engine::ScrollRect>();
        scroll.SetHorizontal(false);
        scroll.SetMovementType(engine::MovementType::Clamped);
        // Anchored to the window's top centre with no size of its own yet. BuildNode puts the rows
        // under it.
        engine::RectTransform& content =
            OverlayKit::Rect("Content", viewRect.GetTransform(), {0.5f, 1}, {0, 0}, {0, 0});
        scroll.SetContent(&content);
        auto& recycler = view.AddComponent<engine::RecyclingListView>();
        recycler.SetScrollRect(&scroll);
        // With the spacing below, rows repeat every 170 + 24 = 194 units, so row 3 begins 20 + 3 *
        // 194 = 602 units down. Across, 760 plus 20 on both sides gives the window's 800.
        recycler.SetItemSize(kItem);
        recycler.SetSpacing({0, 24});
        recycler.SetPadding({20, 20, 20, 20});
        map.list = recycler;

        engine::Button& info =
            PopUpShell::PillButton("BtnInfo", body, UiSprites::ButtonBlue, "?", {360, 660}, {110, 110});
        // The click handlers hold a Ref and test it, so a click that comes after the map is gone
        // does nothing.
        engine::Ref<CrownRoadMapManager> self(map);
        (void)info.OnClick().Add([self] {
            if (self) self->OpenIntroduce();
        });
        (void)shell.close->OnClick().Add([self] {
            if (self) self->CloseRoadMap();
        });
        // Hands the whole tree to the caller. shell.root must not be used after this.
        return std::move(shell.root);
    });
}
