/*
 * Runs the reward popup from the delayed fly-out to its release, and builds the popup's template
 * in code. ShowRewards fills the cells, counts them in totalReward and then brings up the claim
 * button. A tap leads to Claim, which blocks input, reads the rewards back from the cells, saves
 * the caller's claim together with the owed list, and only then grants cell by cell. Cells report
 * each landed grant by claim id and index, so the owed list and the cell list must keep the same
 * order.
 */
#include "game/events/ChessRewardManager.h"

#include <exception>

#include "engine/assets/AssetSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/Transform.h"
#include "engine/task/Awaitables.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"
#include "game/events/PendingRewardGrants.h"
#include "game/foundation/AddressablesManager.h"
#include "game/foundation/FlyObject.h"
#include "game/foundation/PopUpShell.h"
#include "game/foundation/SoundController.h"
#include "game/foundation/TGlobal.h"
#include "game/foundation/UiManager.h"
#include "game/foundation/UiSprites.h"
#include "game/foundation/ZorvManager.h"
#include "game/services/EventData_SourceSink.h"
#include "game/services/LogEventTracking.h"

// Points a clone's references at its own children. A new Ref field to a child needs a line here,
// or the clone would go on using the template's object.
void ChessRewardManager::RemapReferences(const engine::CloneMap& map) {
    map.Remap(mask);
    map.Remap(chestDialog);
    map.Remap(btnClaim);
    for (auto& cell : rewardDisplays) map.Remap(cell);
}

bool ChessRewardManager::IsClaimable() const {
    // The button is built hidden and hidden again by Claim, so this holds only between the end of
    // the fly-out and the tap.
    return !isClaim && btnClaim && btnClaim->IsActiveInHierarchy();
}

void ChessRewardManager::ShowRewardChess(std::vector<RewardItemData> rewardItemDatas,
                                         std::function<void()> action) {
    // An empty action leaves a callback that was assigned to OnClaimClick earlier in place.
    if (action) OnClaimClick = std::move(action);
    ShowRewards(std::move(rewardItemDatas)).Forget();
}

engine::Task<void> ChessRewardManager::ShowRewards(std::vector<RewardItemData> entries) {
    engine::Ref<ChessRewardManager> self(this);
    co_await engine::Delay(timeDelayToShowReward);
    if (!self) co_return;
    // With 8 entries and 6 cells this is 6. Claim works from the cells, so what is recorded as
    // owed is what was shown.
    const std::size_t shown = std::min(entries.size(), rewardDisplays.size());
    if (shown < entries.size())
        engine::Log::Format("ChessRewardManager: {} rewards for {} cells; the rest is not shown",
                            entries.size(), rewardDisplays.size());
    for (std::size_t i = 0; i < shown; ++i) {
        RewardDisplay* cell = rewardDisplays[i].Get();
        if (!cell) continue;
        // Parsed before the cell is counted or activated, so an unknown name leaves no half-shown
        // cell behind.
        const RewardType type = TGlobal::ParseEnum<RewardType>(entries[i].str_reward_type());
        ++totalReward;
        cell->GetGameObject().SetActive(true);
        if (cell->vfxTrail) cell->vfxTrail->SetActive(true);
        // A single reward takes the middle slot. Three rewards take the first three positions:
        // (185, 70), (-185, 70) and (-10, 204).
        const engine::Vector2 slot = entries.size() == 1 ? oneRewardPos : rewardsFlysPos[i];
        // Not awaited, so the cells fly out together rather than one after another.
        cell->InitAndShow(type, entries[i].count, {slot.x, slot.y, 0}, entries[i].contact).Forget();
        if (SoundController* sound = SoundController::instance.Get())
            sound->LoadAddressableSFX(SfxClip::sfx_reward_item_flyout_chest_, SoundExtension::wav).Forget();
    }
    // Gives the fly-outs half a second before the button appears; the input block is lifted only
    // after that.
    co_await engine::Delay(500);
    if (!self) co_return;
    if (btnClaim) btnClaim->SetActive(true);
    if (ZorvManager* overlay = ZorvManager::Instance.Get()) overlay->HideBlockUI();
}

void ChessRewardManager::ClaimClick() {
    if (isClaim) return;
    // Set before the coroutine starts, so a second tap cannot run the callback or open the owed
    // record again.
    isClaim = true;
    Claim().Forget();
}

engine::Task<void> ChessRewardManager::Claim() {
    engine::Ref<ChessRewardManager> self(this);
    // Stays up through the grants and both closing waits.
    if (ZorvManager* overlay = ZorvManager::Instance.Get()) overlay->ShowBlockUI();
    if (btnClaim) btnClaim->SetActive(false);
    if (chestDialog) chestDialog->SetActive(false);
    if (mask) engine::UiTweens::Fade(*mask, 0, 0.2f);

    std::vector<engine::Ref<RewardDisplay>> cells;
    std::vector<RewardItemData> owed;
    int coins = 0;
    for (int i = 0; i < totalReward && i < static_cast<int>(rewardDisplays.size()); ++i)
        if (RewardDisplay* cell = rewardDisplays[static_cast<std::size_t>(i)].Get()) {
            // cells and owed grow in step, so index i names the same reward in both; Granted
            // relies on that below.
            cells.emplace_back(cell);
            RewardItemData entry(std::string(EnumName(cell->rewardType)), cell->rewardCount);
            entry.contact = cell->contact;
            owed.push_back(std::move(entry));
            if (cell->rewardType == RewardType::Gold) coins += cell->rewardCount;
        }
    // The caller's claim (a chest's reset and advance) and the record of what it owes reach the file
    // together.
    int claimId = 0;
    {
        // The callback's Prefs writes and the owed record join this batch. It closes before the
        // first grant starts, so an app stopped during the flights still finds the rewards on
        // record. A failed commit is logged and the grants go on.
        engine::PrefsBatch batch;
        if (OnClaimClick) OnClaimClick();
        claimId = PendingRewardGrants::Open(owed);
        if (!batch.Commit()) engine::Log::Write("ChessRewardManager: the claim was not saved");
    }
    for (std::size_t i = 0; i < cells.size(); ++i) {
        // claimId and i are captured by value because the callback runs when the flight lands,
        // possibly after this loop has ended. A cell that is gone is skipped and its entry stays
        // in the record.
        if (RewardDisplay* cell = cells[i].Get())
            cell->Reward([claimId, i] { PendingRewardGrants::Granted(claimId, static_cast<int>(i)); })
                .Forget();
        co_await engine::Delay(engine::Random::Range(30, 80));
    }
    co_await engine::Delay(1500);
    // With the placement left unknown no coin event is sent from here; the chest managers log
    // theirs in FinishClaim.
    if (trackingPlacement != TrackingPlacement::unknown && coins > 0) {
        EventData_SourceSink record;  // level and lives of now
        record.Type = "coin";
        record.Amount = coins;
        record.Placement = trackingPlacement;
        LogEventTracking::TrackEvent_source(record);
    }
    co_await engine::Delay(2000);
    // Comes before the check on self, so input is freed even if the popup was destroyed during the
    // waits.
    if (ZorvManager* overlay = ZorvManager::Instance.Get()) overlay->HideBlockUI();
    if (!self) co_return;
    // Drops the closure and whatever it captured before the instance is released.
    OnClaimClick = {};
    AddressablesManager::ReleaseInstance(engine::Ref<engine::GameObject>(GetGameObject()));
}

// --- the template ------------------------------------------------------------------------------------------

namespace {

constexpr float kCellSize = 170;

// The cell starts inactive, with its icon at 0.3 scale and its trail off; ShowRewards activates
// cell and trail and hands over the type, count and slot.
RewardDisplay& BuildCell(engine::Transform& parent, int index) {
    engine::RectTransform& rect =
        PopUpShell::Rect("RewardDisplay" + std::to_string(index), parent, {0, -300}, {kCellSize, kCellSize});
    engine::GameObject& g = rect.GetGameObject();
    auto& cell = g.AddComponent<RewardDisplay>();
    auto& fly = g.AddComponent<FlyObject>();
    fly.useFlyFuncOnly = true;
    engine::UiImage& glow =
        PopUpShell::Image("Glow", rect.GetTransform(), UiSprites::PanelInner, {0, 0}, {kCellSize, kCellSize});
    glow.SetColor(engine::Color(1, 0.95f, 0.6f, 0.55f));
    cell.vfxGlow = glow.GetGameObject();
    engine::UiImage& icon =
        PopUpShell::Image("Icon", rect.GetTransform(), UiSprites::Coin, {0, 8}, {130, 130});
    icon.GetTransform().SetLocalScale({0.3f, 0.3f, 0.3f});
    cell.rewardIcon = icon;
    cell.txtCount = PopUpShell::Label("TxtCount", rect.GetTransform(), "", {0, -70}, {220, 70}, 54);
    engine::UiImage& trail =
        PopUpShell::Image("Trail", rect.GetTransform(), UiSprites::Star, {0, 0}, {60, 60});
    cell.vfxTrail = trail.GetGameObject();
    trail.GetGameObject().SetActive(false);
    g.SetActive(false);
    return cell;
}

}  // namespace

void ChessRewardManager::RegisterPrefab() {
    engine::AssetSystem* assets = engine::AssetSystem::Current();
    // Without an asset system nothing is registered and neither address leads to this template.
    if (!assets) return;
    assets->Catalog().RegisterPrefab(kAddress, &BuildTemplate);
    // The seventh check-in day's reward, which also pays a finished chapter, is the same popup.
    assets->Catalog().RegisterPrefab(UiManager::DailyCheckinRewardAddress(7), &BuildTemplate);
}

std::unique_ptr<engine::GameObject> ChessRewardManager::BuildTemplate() {
    PopUpShell shell = PopUpShell::Build("ChessRewardCanvas", "", {760, 300});
    engine::GameObject& root = *shell.root;
    auto& popup = root.AddComponent<ChessRewardManager>();
    if (engine::UiImage* back = shell.backdrop->GetGameObject().GetComponent<engine::UiImage>()) {
        back->SetColor(engine::Color(0.05f, 0.02f, 0.12f, 0.78f));
        // Stays empty if the backdrop has no image; Claim then skips the fade.
        popup.mask = *back;
    }
    // The reward moment has no way out but the claim.
    shell.close->GetGameObject().SetActive(false);
    // Hides the title's parent, so whatever frames the title goes with it.
    shell.title->GetTransform().GetParent()->GetGameObject().SetActive(false);
    engine::RectTransform& stage = PopUpShell::Rect("Stage", root.GetTransform(), {0, 0}, {1080, 1200});
    // The chest stands where a dialog would: the body panel stays clear.
    popup.chestDialog = shell.body->GetGameObject();
    if (auto* panel = shell.body->GetGameObject().GetComponent<engine::UiImage>())
        panel->SetColor(engine::Color::Clear());
    // The count has to match rewardsFlysPos, which ShowRewards indexes by cell number; a seventh
    // cell would read past its end.
    for (int i = 0; i < 6; ++i) popup.rewardDisplays.emplace_back(BuildCell(stage.GetTransform(), i));
    engine::Button& claim =
        PopUpShell::PillButton("BtnClaim", stage.GetTransform(), UiSprites::ButtonGreen,
                               TGlobal::GetLocalizedString("Zorv", "claim"), {0, -700}, {420, 150});
    popup.btnClaim = claim.GetGameObject();
    claim.GetGameObject().SetActive(false);
    // The click handler holds a Ref and not a bare pointer, so a click after the popup is gone
    // does nothing.
    engine::Ref<ChessRewardManager> self(popup);
    (void)claim.OnClick().Add([self] {
        if (self) self->ClaimClick();
    });
    // The explicit move is needed: root is a member of a local, which a return does not move by
    // itself, and a unique_ptr cannot be copied.
    return std::move(shell.root);
}
