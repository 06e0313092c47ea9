/*
 * Shows a list of reward steps in a row of cells and pays them one after another. Init pairs step
 * i with cell i, waits for the cell to fill, lets it credit itself and only then makes it visible.
 * RegisterPrefab supplies the builder that creates the popup, with its hidden cells and close
 * button, for the asset address.
 */
#include "game/events/SimplePopupReward.h"

#include "engine/assets/AssetSystem.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/events/RewardGrant.h"
#include "game/foundation/PopUpAnimation.h"
#include "game/foundation/PopUpShell.h"
#include "game/foundation/TGlobal.h"

// Points the cell references of a cloned popup at the clone's own cells; otherwise they would
// still refer to the source's.
void SimplePopupReward::RemapReferences(const engine::CloneMap& map) {
    for (auto& cell : rewardItems) map.Remap(cell);
}

engine::Task<void> SimplePopupReward::Init(std::vector<RewardThresholdNode> rewardNode) {
    engine::Ref<SimplePopupReward> self(this);
    for (std::size_t i = 0; i < rewardNode.size(); ++i) {
        // An empty step still uses up its position: with steps A, empty, C, the third cell shows C
        // and the second stays hidden.
        if (rewardNode[i].rewardItemData.empty()) continue;
        const RewardItemData first = rewardNode[i].rewardItemData.front();
        YourRewardItem* cell = i < rewardItems.size() ? rewardItems[i].Get() : nullptr;
        if (!cell) {
            // More steps than cells: every step is still paid.
            engine::Log::Format("SimplePopupReward: step {} has no cell; granted without one", i);
            // Grant throws for a type it cannot credit, which would end this loop and leave the
            // later steps unpaid, hence the check first.
            if (RewardGrant::CanGrant(first)) RewardGrant::Grant(first);
            continue;
        }
        // Filling waits for the icon, and the cell may be destroyed meanwhile.
        engine::Ref<YourRewardItem> keep(cell);
        // A lone reward is shown at double size.
        if (rewardNode.size() == 1) cell->GetTransform().SetLocalScale({2, 2, 2});
        engine::Task<> fill =
            cell->Init(rewardNode[i].id, first.str_reward_type(), first.count, first.contact);
        co_await fill;
        if (!keep) continue;
        keep->PassiveReceive();
        keep->GetGameObject().SetActive(true);
        if (!self) co_return;
    }
}

void SimplePopupReward::RegisterPrefab() {
    engine::AssetSystem* assets = engine::AssetSystem::Current();
    if (!assets) return;
    assets->Catalog().RegisterPrefab(kAddress, [] {
        PopUpShell shell = PopUpShell::Build("SimplePopupRewardCanvas",
                                             TGlobal::GetLocalizedString("Zorv", "claim"), {860, 640});
        auto& popup = shell.root->AddComponent<SimplePopupReward>();
        engine::RectTransform& row =
            PopUpShell::Rect("rewardItems", shell.body->GetTransform(), {0, -20}, {780, 260});
        for (int i = 0; i < 3; ++i) {
            YourRewardItem& cell = YourRewardItem::Build(row.GetTransform());
            // Offsets are -240, 0 and 240 for i = 0, 1 and 2, which centres the row.
            if (auto* rect = cell.GetGameObject().GetComponent<engine::RectTransform>())
                rect->SetAnchoredPosition({(static_cast<float>(i) - 1) * 240, 0});
            cell.GetGameObject().SetActive(false);
            popup.rewardItems.emplace_back(cell);
        }
        // The click handler holds a reference it can test, so a press after the animation is gone
        // does nothing.
        engine::Ref<PopUpAnimation> animation(*shell.animation);
        (void)shell.close->OnClick().Add([animation] {
            if (animation) animation->ClosePopUp(true);
        });
        return std::move(shell.root);
    });
}
