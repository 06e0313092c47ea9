/*
 * Animates one reward cell twice: out to its slot with icon and count, and later through the
 * claim, where gold swells, shrinks and sends coins to the header before it is credited.
 * InitAndShow stores the type, count and contact that Reward reads, so it has to come first. The
 * visuals may be cut short when the cell is destroyed, but the claim goes on to the credit either
 * way.
 */
#include "game/events/RewardDisplay.h"

#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"
#include "game/economy/FlyCoin.h"
#include "game/economy/HeaderUIManager.h"
#include "game/foundation/RewardManager.h"
#include "game/foundation/TGlobal.h"

namespace {
constexpr float kFlyOutTime = 0.75f;
constexpr float kBackOutOvershoot = 2.5f;
}  // namespace

void RewardDisplay::RemapReferences(const engine::CloneMap& map) {
    map.Remap(rewardIcon);
    map.Remap(txtCount);
    map.Remap(vfxTrail);
    map.Remap(vfxGlow);
}

engine::Task<void> RewardDisplay::InitAndShow(RewardType _rewardType, int _rewardCount, engine::Vector3 pos,
                                              std::string _contact) {
    engine::Ref<RewardDisplay> self(this);
    rewardType = _rewardType;
    rewardCount = _rewardCount;
    contact = std::move(_contact);
    if (engine::Text* count = txtCount.Get()) TGlobal::TextToReward(*count, rewardType, rewardCount, contact);
    auto icon = co_await RewardManager::GetRewardIconByName(std::string(EnumName(rewardType)));
    if (!self) co_return;
    if (engine::UiImage* image = rewardIcon.Get()) image->SetSprite(std::move(icon));
    if (auto* rect = GetGameObject().GetComponent<engine::RectTransform>()) {
        // Y overshoots its slot and settles while X moves with the default ease, which bends the
        // flight. Both last 0.75 s, and the end of X switches the trail off.
        engine::UiTweens::AnchorPosY(*rect, pos.y, kFlyOutTime)
            .SetEase(engine::Ease::OutBack, kBackOutOvershoot);
        engine::UiTweens::AnchorPosX(*rect, pos.x, kFlyOutTime).OnComplete([self] {
            if (self && self->vfxTrail) self->vfxTrail->SetActive(false);
        });
    }
    if (engine::UiImage* image = rewardIcon.Get())
        engine::Tweens::Scale(image->GetTransform(), 1.0f, kFlyOutTime)
            .SetEase(engine::Ease::OutBack, kBackOutOvershoot);
}

engine::Task<void> RewardDisplay::Reward(std::function<void()> landed) {
    engine::Ref<RewardDisplay> self(this);
    // Copied before the first wait: if the cell is destroyed during the animation its members are
    // gone, and the credit at the end still needs these values.
    const RewardType type = rewardType;
    const int count = rewardCount;
    const std::string seconds = contact;
    if (vfxTrail) vfxTrail->SetActive(true);
    if (vfxGlow) vfxGlow->SetActive(false);
    // Other types have no flight here and go straight to the credit.
    if (type == RewardType::Gold) {
        if (txtCount) txtCount->GetGameObject().SetActive(false);
        engine::Transform& t = GetTransform();
        if (rewardIcon) engine::Tweens::Rotate(rewardIcon->GetTransform(), {0, 360, 0}, 0.3f);
        // Swell and shrink take 0.15 s each, together as long as the 0.3 s turn of the icon.
        engine::Task<> swell = engine::Tweens::Scale(t, 1.35f, 0.15f).AwaitCompletion();
        co_await swell;
        // A destroyed cell skips the remaining visuals without leaving the method, so the reward
        // is still paid below.
        if (self) {
            engine::Task<> shrink =
                engine::Tweens::Scale(self->GetTransform(), 0.35f, 0.15f).AwaitCompletion();
            co_await shrink;
        }
        HeaderUIManager* header = HeaderUIManager::Instance();
        // The coins need the header, its flyCoin and its coinPack; if one is missing, the flight
        // is skipped and the gold is credited directly.
        if (self && header && header->flyCoin && header->coinPack) {
            if (self->rewardIcon) self->rewardIcon->GetGameObject().SetActive(false);
            if (self->vfxTrail) self->vfxTrail->SetActive(false);
            engine::Task<> coins =
                header->flyCoin->FlyToTarget(self->GetTransform(), *header->coinPack, count, 0.8f);
            co_await coins;
        }
    }
    // Exactly one of the two endings runs, so landed is handed on once: moved into RewardAction
    // while the cell lives, or passed to CreditWithRecord when it does not.
    if (self) {
        engine::Task<> grant = self->RewardAction(type, count, seconds, std::move(landed));
        co_await grant;
        co_return;
    }
    // The popup went before the cell's turn came: the claim still pays.
    RewardItemBase::CreditWithRecord(type, count, seconds, landed);
}
