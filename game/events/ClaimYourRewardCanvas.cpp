/*
 * Carries a reward claim from filled cells to the release of the popup. An Init stores the
 * callback and the placement and supplies the cells, either new ones under itemContainer or one
 * singleItem from elsewhere. Show reveals what OnEnable hid and makes the claim button pressable
 * last; Claim then starts RunClaim, which claims the cells, reports the coins, runs the callback
 * and releases the popup. When singleItem is set, RunClaim claims it alone and leaves the
 * container's cells aside. Show lifts the input block of ZorvManager, and RunClaim raises it again
 * for the length of the claim.
 */
#include "game/events/ClaimYourRewardCanvas.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/assets/AssetSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/Transform.h"
#include "engine/task/Awaitables.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"
#include "game/foundation/AddressablesManager.h"
#include "game/foundation/PopUpShell.h"
#include "game/foundation/TGlobal.h"
#include "game/foundation/UiSprites.h"
#include "game/foundation/ZorvManager.h"
#include "game/services/EventData_SourceSink.h"
#include "game/services/LogEventTracking.h"

namespace {

constexpr float kCellSpacing = 240;
constexpr int kPerRow = 3;

// Sends nothing for an unknown placement or a claim without gold, so callers need not test for
// either.
void SendCoins(TrackingPlacement placement, int coins) {
    if (placement == TrackingPlacement::unknown || coins <= 0) return;
    EventData_SourceSink record;  // level and lives of now
    record.Type = "coin";
    record.Amount = coins;
    record.Placement = placement;
    LogEventTracking::TrackEvent_source(record);
}

}  // namespace

void ClaimYourRewardCanvas::RemapReferences(const engine::CloneMap& map) {
    map.Remap(bg);
    map.Remap(itemContainer);
    map.Remap(canvasGroup);
    map.Remap(btnClaim);
    map.Remap(vfxBombExplosion);
    map.Remap(titleContainer);
    map.Remap(singleItem);
}

// Sets the state Show starts from: the root clear, the button off and clear, the cells at scale 0.
// Show's fades and growth begin at these values.
void ClaimYourRewardCanvas::OnEnable() {
    if (canvasGroup) canvasGroup->SetAlpha(0);
    if (btnClaim) {
        btnClaim->GetGameObject().SetActive(false);
        btnClaim->SetInteractable(false);
        btnClaim->SetAlpha(0);
    }
    if (itemContainer) itemContainer->SetLocalScale({0, 0, 0});
}

// Lets go of whatever the callback captured, even when the popup was never claimed.
void ClaimYourRewardCanvas::OnDestroy() {
    onClaimDone = {};
}

// Needs a live itemContainer, which is not tested here. The cell becomes its child, and that is
// how LayOut and RunClaim find it.
YourRewardItem& ClaimYourRewardCanvas::AddCell() {
    return YourRewardItem::Build(*itemContainer);
}

// Rows of three, centred.
void ClaimYourRewardCanvas::LayOut() {
    if (!itemContainer) return;
    const int count = itemContainer->GetChildCount();
    for (int i = 0; i < count; ++i) {
        // The last row may be short, and inRow centres it by its own size. Five cells give x -240,
        // 0, 240 in the first row, then -120, 120 at y -240 in the second.
        const int row = i / kPerRow, inRow = std::min(kPerRow, count - row * kPerRow);
        const float x =
            (static_cast<float>(i % kPerRow) - (static_cast<float>(inRow) - 1) / 2) * kCellSpacing;
        const float y = -static_cast<float>(row) * kCellSpacing;
        if (auto* rect = itemContainer->GetChild(i).GetGameObject().GetComponent<engine::RectTransform>())
            rect->SetAnchoredPosition({x, y});
    }
}

void ClaimYourRewardCanvas::Init(const std::vector<RewardThresholdNode>& rewardNode,
                                 std::function<void()> _OnClaimDone, TrackingPlacement placement) {
    onClaimDone = std::move(_OnClaimDone);
    trackingPlacement = placement;
    for (const RewardThresholdNode& step : rewardNode) {
        if (step.rewardItemData.empty()) continue;
        YourRewardItem& cell = AddCell();
        // This counts steps, not cells: two steps of which one is empty give a single cell at
        // normal scale.
        if (rewardNode.size() == 1) cell.GetTransform().SetLocalScale({2, 2, 2});
        const RewardItemData& first = step.rewardItemData.front();
        // Not awaited, so the cells fill side by side and the layout below does not wait for them.
        cell.Init(step.id, first.str_reward_type(), first.count, first.contact).Forget();
    }
    LayOut();
}

void ClaimYourRewardCanvas::Init(const RewardThresholdNode& rewardNode, std::function<void()> _onClaimDone,
                                 TrackingPlacement placement) {
    if (_onClaimDone) onClaimDone = std::move(_onClaimDone);
    trackingPlacement = placement;
    // The callback and placement are already stored, so a step without a reward shows no cell but
    // its claim still runs the callback.
    if (rewardNode.rewardItemData.empty()) return;
    const RewardItemData& first = rewardNode.rewardItemData.front();
    AddCell().Init(rewardNode.id, first.str_reward_type(), first.count, first.contact).Forget();
    LayOut();
}

// The list is taken by value because the coroutine's frame must own it across the waits; a
// reference could outlive the caller's vector.
engine::Task<void> ClaimYourRewardCanvas::Init(std::vector<RewardItemData> rewardItemData,
                                               std::function<void()> _OnClaimDone,
                                               TrackingPlacement placement) {
    engine::Ref<ClaimYourRewardCanvas> self(this);
    onClaimDone = std::move(_OnClaimDone);
    trackingPlacement = placement;
    for (const RewardItemData& entry : rewardItemData) {
        YourRewardItem& cell = AddCell();
        // Repeated for each new cell, since every arrival shifts its row: the first cell stands at
        // x 0, then moves to -120 when the second appears at 120.
        LayOut();
        engine::Task<> fill = cell.Init(-1, entry.str_reward_type(), entry.count, entry.contact);
        co_await fill;
        if (!self) co_return;
    }
}

// Adds no cell. Setting singleItem also makes Show leave out the burst.
void ClaimYourRewardCanvas::InitSingleReward(YourRewardItem& _yourRewardItem,
                                             std::function<void()> _OnClaimDone,
                                             TrackingPlacement placement) {
    singleItem = _yourRewardItem;
    onClaimDone = std::move(_OnClaimDone);
    trackingPlacement = placement;
}

void ClaimYourRewardCanvas::PlayVFX() {
    if (vfxBombExplosion) vfxBombExplosion->SetActive(true);
}

engine::Task<void> ClaimYourRewardCanvas::Show(float delaytime) {
    engine::Ref<ClaimYourRewardCanvas> self(this);
    if (canvasGroup) canvasGroup->SetAlpha(1);
    if (bg) engine::UiTweens::Fade(*bg, 0.75f, 0.5f);
    if (!singleItem) PlayVFX();
    if (titleContainer) {
        titleContainer->SetAlpha(0);
        engine::UiTweens::Fade(*titleContainer, 1, 0.25f).SetDelay(delaytime);
    }
    if (itemContainer) {
        // Awaited so that the button appears only once the cells have reached full size.
        engine::Task<> grow =
            engine::Tweens::Scale(*itemContainer, 1, 0.45f).SetEase(engine::Ease::OutBack).AwaitCompletion();
        co_await grow;
        if (!self) co_return;
    }
    // The button can be pressed only when its fade is over: 0.45 s of growth, 0.5 s of delay and
    // 0.5 s of fade, about 1.45 s after Show was called.
    if (engine::CanvasGroup* button = btnClaim.Get()) {
        button->GetGameObject().SetActive(true);
        engine::Ref<engine::CanvasGroup> group(button);
        engine::UiTweens::Fade(*button, 1, 0.5f).SetDelay(0.5f).OnComplete([group] {
            if (group) group->SetInteractable(true);
        });
    }
    // Reached while the button is still fading in; until then its own interactable flag holds
    // presses off.
    if (ZorvManager* overlay = ZorvManager::Instance.Get()) overlay->HideBlockUI();
}

void ClaimYourRewardCanvas::Claim() {
    if (claimed) return;
    // Set before the coroutine starts and not cleared afterwards, so one popup serves one claim
    // however often the button is pressed.
    claimed = true;
    RunClaim().Forget();
}

engine::Task<void> ClaimYourRewardCanvas::RunClaim() {
    engine::Ref<ClaimYourRewardCanvas> self(this);
    if (btnClaim) btnClaim->GetGameObject().SetActive(false);
    ZorvManager* overlay = ZorvManager::Instance.Get();
    if (overlay) overlay->ShowBlockUI();
    if (bg) engine::UiTweens::Fade(*bg, 0, 0.25f);
    if (titleContainer) titleContainer->GetGameObject().SetActive(false);
    if (overlay) overlay->onShowAllUI.Invoke();

    int coins = 0;
    if (YourRewardItem* single = singleItem.Get()) {
        // Read before the claim starts, so the total does not depend on what claiming does to the
        // cell.
        if (single->rewardType == RewardType::Gold) coins = single->rewardCount;
        engine::Task<> claim = single->Claim();
        co_await claim;
    } else if (itemContainer) {
        // The cells are gathered first because the child list may change once claims are running.
        // Each Ref is tested again when its turn comes.
        std::vector<engine::Ref<YourRewardItem>> cells;
        for (int i = 0; i < itemContainer->GetChildCount(); ++i)
            if (auto* cell = itemContainer->GetChild(i).GetGameObject().GetComponent<YourRewardItem>()) {
                cells.emplace_back(cell);
                // An inactive cell adds nothing to the coin event, though it is still claimed in
                // the loop below.
                if (cell->GetGameObject().IsActiveSelf() && cell->rewardType == RewardType::Gold)
                    coins += cell->rewardCount;
            }
        for (const auto& cell : cells) {
            if (cell) cell->Claim().Forget();
            co_await engine::Delay(engine::Random::Range(100, 200));
        }
    }
    if (self && btnClaim) {
        btnClaim->SetInteractable(false);
        btnClaim->SetAlpha(0);
    }
    SendCoins(trackingPlacement, coins);
    // The list's claims were started without waiting for their end, so this pause is the time the
    // last one gets before the callback and the release.
    co_await engine::Delay(1000);
    // Looked up again because the pointer taken at the start may not hold after the waits. It
    // comes before the self test so that input is freed on both ways out.
    if (ZorvManager* still = ZorvManager::Instance.Get()) still->HideBlockUI();
    if (!self) co_return;
    // A local owns the callback while it runs, so the function stays alive even if it destroys the
    // popup and OnDestroy clears the member.
    if (std::function<void()> done = std::move(onClaimDone)) done();
    // The callback may already have destroyed the popup, hence the second test.
    if (self) AddressablesManager::ReleaseInstance(engine::Ref<engine::GameObject>(GetGameObject()));
}

void ClaimYourRewardCanvas::RegisterPrefab() {
    engine::AssetSystem* assets = engine::AssetSystem::Current();
    if (!assets) return;
    assets->Catalog().RegisterPrefab(kAddress, [] {
        PopUpShell shell = PopUpShell::Build("ClaimYourRewardCanvas",
                                             TGlobal::GetLocalizedString("Zorv", "claim"), {900, 300});
        engine::GameObject& root = *shell.root;
        auto& popup = root.AddComponent<ClaimYourRewardCanvas>();
        popup.canvasGroup = root.AddComponent<engine::CanvasGroup>();
        if (auto* back = shell.backdrop->GetGameObject().GetComponent<engine::UiImage>()) {
            // Alpha starts at 0; Show fades the backdrop to 0.75 and RunClaim fades it out again.
            back->SetColor(engine::Color(0.05f, 0.02f, 0.12f, 0));
            popup.bg = *back;
        }
        // With the shell's close button off, the claim button is the way out of this popup.
        shell.close->GetGameObject().SetActive(false);
        // The title ribbon stands alone above the cells; the panel stays clear.
        if (auto* panel = shell.body->GetGameObject().GetComponent<engine::UiImage>())
            panel->SetColor(engine::Color::Clear());
        shell.body->SetAnchoredPosition({0, 380});
        // The group goes on the title's parent, so the ribbon and its text fade as one.
        engine::Transform* ribbon = shell.title->GetTransform().GetParent();
        popup.titleContainer = ribbon->GetGameObject().AddComponent<engine::CanvasGroup>();
        engine::RectTransform& burst =
            PopUpShell::Rect("vfxBombExplosion", root.GetTransform(), {0, 60}, {700, 700});
        PopUpShell::Image("Glow", burst.GetTransform(), UiSprites::Star, {0, 0}, {600, 600})
            .SetColor(engine::Color(1, 0.95f, 0.6f, 0.35f));
        // Stays off until PlayVFX switches it on.
        burst.GetGameObject().SetActive(false);
        popup.vfxBombExplosion = burst.GetGameObject();
        popup.itemContainer =
            PopUpShell::Rect("itemContainer", root.GetTransform(), {0, 100}, {900, 600}).GetTransform();
        engine::Button& claim =
            PopUpShell::PillButton("btnClaim", root.GetTransform(), UiSprites::ButtonGreen,
                                   TGlobal::GetLocalizedString("Zorv", "claim"), {0, -420}, {420, 150});
        popup.btnClaim = claim.GetGameObject().AddComponent<engine::CanvasGroup>();
        engine::Ref<ClaimYourRewardCanvas> self(popup);
        (void)claim.OnClick().Add([self] {
            if (self) self->Claim();
        });
        return std::move(shell.root);
    });
}
