/*
 * Draws a gift when the popup starts, shows its packs as a centred row of icons with counts, and
 * credits them once a rewarded advert has been watched. Start fills rewardItems, and both
 * ShowRewards and GrantAndClose read that one list, so what is shown is what is offered for
 * credit. A claim goes from GetReward through the advert's callback to GrantAndClose; the close
 * button skips all of that and credits nothing. Both ways out pass through EndOffer.
 */
#include "game/economy/popups/GifForYouController.h"

#include <optional>
#include <stdexcept>

#include "engine/assets/AssetSystem.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/economy/FreeGiftManager.h"
#include "game/economy/LifeManager.h"
#include "game/events/RewardGrant.h"
#include "game/foundation/Configs.h"
#include "game/foundation/PopUpAnimation.h"
#include "game/foundation/PopUpShell.h"
#include "game/foundation/TGlobal.h"
#include "game/foundation/UiSprites.h"
#include "game/foundation/ZorvManager.h"
#include "game/services/EventData_AdInteraction.h"
#include "game/services/EventData_Ad_Reward_Prompt.h"
#include "game/services/IronSourceController.h"
#include "game/services/LogEventTracking.h"
#include "game/story/StoriesManager.h"

namespace {
void EndOffer() {
    if (FreeGiftManager* gifts = FreeGiftManager::instance.Get()) gifts->takeGiftProcess = false;
}
}  // namespace

void GifForYouController::Start() {
    rewardItems.clear();
    // With no manager, or no gift drawn, the list stays empty: the popup still opens, its row has
    // no icons and a claim credits nothing.
    if (FreeGiftManager* gifts = FreeGiftManager::instance.Get())
        if (std::optional<DataFreeGift> gift = gifts->GetRandomFreeGift())
            for (const Pack& pack : gift->pack) rewardItems.emplace_back(pack.type, pack.amount);
    ShowRewards();
    EventData_Ad_Reward_Prompt prompt;
    prompt.Placement = TrackingPlacement::free_gift;
    prompt.story = StoriesManager::CurrentChapterName();
    LogEventTracking::TrackEvent_ad_reward_prompt(prompt);
}

void GifForYouController::ShowRewards() {
    engine::Transform* row = rewardsRow.Get();
    if (!row) return;
    const float step = 220;
    // Centres the row on 0. Three rewards start at -220 * 2 / 2 = -220 and go on to 0 and 220; a
    // single one sits at 0. The size becomes a float before 1 is subtracted, because an unsigned 0
    // - 1 would wrap.
    float x = -step * (static_cast<float>(rewardItems.size()) - 1) / 2;
    for (const RewardItemData& reward : rewardItems) {
        // A type name that does not parse stays None and is still drawn, with the heart that
        // stands for whatever is not gold. GrantAndClose decides separately whether it can be
        // credited.
        RewardType type = RewardType::None;
        try {
            type = TGlobal::ParseEnum<RewardType>(reward.str_reward_type());
        } catch (const std::invalid_argument&) {
        }
        engine::UiImage& icon =
            PopUpShell::Image("Reward", *row, type == RewardType::Gold ? UiSprites::Coin : UiSprites::Heart,
                              {x, 20}, {150, 150});
        engine::Text& count =
            PopUpShell::Label("TxtCount", icon.GetTransform(), "", {0, -100}, {200, 70}, 52);
        TGlobal::TextToReward(count, type, reward.count, reward.contact);
        x += step;
    }
}

void GifForYouController::GetReward() {
    IronSourceController* ads = IronSourceController::instance.Get();
    if (!ads || !IronSourceController::RewardAdAvailable(TrackingPlacement::free_gift)) {
        if (ZorvManager* overlay = ZorvManager::Instance.Get())
            overlay->ShowPopupNoti("Error", "No ads available, please try again later", {});
        return;
    }
    EventData_AdInteraction record;
    record.Placement = TrackingPlacement::free_gift;
    record.Ad_format = ad_format::Rewarded_value;
    record.currency = "USD";
    record.story = StoriesManager::CurrentChapterName();
    // The popup may be gone by the time the advert ends, so the callback holds a Ref and tests it
    // instead of capturing this.
    engine::Ref<GifForYouController> self(this);
    ads->ShowReward(record, [self] {
        if (self) self->GrantAndClose();
    });
}

void GifForYouController::GrantAndClose() {
    // Backdrop and body disappear before the credit, while the animation's own object stays active
    // because ClosePopUp is still to be called on it.
    if (PopUpAnimation* animation = popUp.Get()) {
        if (engine::UiImage* back = animation->background.Get()) back->GetGameObject().SetActive(false);
        if (engine::GameObject* body = animation->puMain.Get()) body->SetActive(false);
    }
    {
        // The batch has its own scope, so it is over before the offer is declared ended. A reward
        // that cannot be credited is skipped and does not stop the others.
        engine::PrefsBatch grant;
        for (const RewardItemData& reward : rewardItems) {
            if (RewardGrant::CanGrant(reward))
                RewardGrant::Grant(reward);
            else
                engine::Log::Format("Free gift: a reward of type \"{}\" cannot be credited here; left out",
                                    reward.str_reward_type());
        }
        grant.Commit();
    }
    EndOffer();
    if (ZorvManager* overlay = ZorvManager::Instance.Get()) overlay->HideBlockUI();
    if (PopUpAnimation* animation = popUp.Get()) animation->ClosePopUp(true);
}

void GifForYouController::CloseGifForYouPopUp() {
    EndOffer();
    if (PopUpAnimation* animation = popUp.Get()) animation->ClosePopUp(true);
}

void GifForYouController::RegisterPrefab() {
    engine::AssetSystem* assets = engine::AssetSystem::Current();
    if (!assets) return;
    assets->Catalog().RegisterPrefab(kAddress, [] {
        PopUpShell shell =
            PopUpShell::Build("GiftForYou", TGlobal::GetLocalizedString("Zorv", "free_gift"), {860, 760});
        auto& controller = shell.root->AddComponent<GifForYouController>();
        controller.popUp = *shell.animation;
        engine::Transform& body = shell.body->GetTransform();
        controller.rewardsRow = PopUpShell::Rect("Rewards", body, {0, 90}, {760, 260}).GetTransform();
        engine::Button& claim =
            PopUpShell::PillButton("BtnClaim", body, UiSprites::ButtonBlue,
                                   TGlobal::GetLocalizedString("Zorv", "watch"), {0, -220}, {420, 140});
        engine::Ref<GifForYouController> self(controller);
        (void)claim.OnClick().Add([self] {
            if (self) self->GetReward();
        });
        (void)shell.close->OnClick().Add([self] {
            if (self) self->CloseGifForYouPopUp();
        });
        // The root is a member of a local, which a return does not move by itself; the explicit
        // move hands its ownership to the caller.
        return std::move(shell.root);
    });
}
