/*
 * Shows one step of the crown track in a list row that may be reused for another step at any time.
 * SetDisplayNode picks the look by comparing the step's index with Configs::CurrentRoadMapLevel
 * and checking the claimed flag in Prefs. Number, look and count are set at once; the icon comes
 * last, because loading it can suspend.
 */
#include "game/events/CrownRoadMapNode.h"

#include "engine/prefs/Prefs.h"
#include "engine/scene/CloneMap.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiTweens.h"
#include "game/events/CrownPayout.h"
#include "game/events/RewardIcons.h"
#include "game/foundation/Configs.h"
#include "game/foundation/RewardType.h"
#include "game/foundation/TGlobal.h"

namespace {

// Uses the zero-based index: the row numbered 5 has the key "node_key4".
std::string ClaimedKey(int index) {
    return std::string(CrownPayout::NodeKey) + std::to_string(index);
}

void Show(const engine::Ref<engine::GameObject>& object, bool on) {
    if (engine::GameObject* o = object.Get()) o->SetActive(on);
}

}  // namespace

void CrownRoadMapNode::RemapReferences(const engine::CloneMap& map) {
    map.Remap(txtLevel);
    map.Remap(txt_rewardCount);
    map.Remap(icon);
    map.Remap(iconLock);
    map.Remap(iconPink);
    map.Remap(iconGreen);
    map.Remap(iconTick);
    map.Remap(vfxCurrent);
    map.Remap(itemCanvasGroup);
}

void CrownRoadMapNode::SetLook(bool pink, bool green, bool lock, bool tick) {
    Show(iconPink, pink);
    Show(iconGreen, green);
    Show(iconLock, lock);
    Show(iconTick, tick);
}

void CrownRoadMapNode::SetCurrentNode() {
    SetLook(true, false, true, false);
}
// The same look as the current step. The glow, switched in SetDisplayNode, tells the two apart.
void CrownRoadMapNode::SetPendingNode() {
    SetLook(true, false, true, false);
}
void CrownRoadMapNode::SetClaimedNode() {
    SetLook(false, true, false, true);
}

void CrownRoadMapNode::ClaimClick() {
    engine::Prefs::SetInt(ClaimedKey(index), 1);
    SetClaimedNode();
}

// The step is taken by value, so the coroutine owns its copy while it waits for the icon.
engine::Task<void> CrownRoadMapNode::SetDisplayNode(RewardThresholdNode data, int stepIndex) {
    engine::Ref<CrownRoadMapNode> self(this);
    index = stepIndex;
    if (engine::Text* text = txtLevel.Get()) text->SetText(std::to_string(stepIndex + 1));
    const int current = Configs::CurrentRoadMapLevel;
    if (stepIndex < current) {
        // A passed step without a flag gets it here, so the next bind takes the first branch.
        if (engine::Prefs::HasKey(ClaimedKey(stepIndex)))
            SetClaimedNode();
        else
            ClaimClick();
        Show(vfxCurrent, false);
    } else if (stepIndex == current) {
        Show(vfxCurrent, true);
        // The current step can already carry a flag; it then looks claimed but keeps its glow.
        if (engine::Prefs::HasKey(ClaimedKey(stepIndex)))
            SetClaimedNode();
        else
            SetCurrentNode();
    } else {
        Show(vfxCurrent, false);
        SetPendingNode();
    }
    if (engine::CanvasGroup* group = itemCanvasGroup.Get()) engine::UiTweens::Fade(*group, 1, 0.05f);
    if (data.rewardItemData.empty()) co_return;
    const RewardItemData reward = data.rewardItemData.front();
    if (engine::Text* count = txt_rewardCount.Get()) {
        // An icon name that is no RewardType makes the parse throw; the plain number is shown
        // instead.
        try {
            TGlobal::TextToReward(*count, TGlobal::ParseEnum<RewardType>(reward.icon), reward.count,
                                  reward.contact);
        } catch (const std::invalid_argument&) {
            count->SetText(std::to_string(reward.count));
        }
    }
    std::shared_ptr<engine::Sprite> sprite = co_await RewardIcons::GetRewardIconByName(reward.icon);
    // A recycled view may stand for another step by now.
    if (!self || index != stepIndex) co_return;
    if (engine::UiImage* image = icon.Get()) {
        image->SetSprite(std::move(sprite));
        // Must follow SetSprite, since the size is taken from the new sprite.
        image->SetNativeSize();
    }
}
