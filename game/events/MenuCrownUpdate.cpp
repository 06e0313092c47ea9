// The crown challenge's step of the after-win flow: the won level's crowns fly into the widget and join
// the total, the steps it reaches are paid, and the chain ends in the booster unlock check and the unlock
// tutorial, which set IsCrownUpdateHandled.
//
// The payout is written before anything moves (CrownPayout): the animation only shows what is already
// stored, so a stop at any frame of it leaves no step half paid.
#include <exception>

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/task/Awaitables.h"
#include "engine/task/OperationCanceledException.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiTweens.h"
#include "game/events/CrownPayout.h"
#include "game/events/MenuCrownChallenge.h"
#include "game/events/MenuCrownIconGift.h"
#include "game/foundation/CanvasModify.h"
#include "game/foundation/Configs.h"
#include "game/foundation/DestinationOfFlyObject.h"
#include "game/foundation/FlyObject.h"
#include "game/foundation/TGlobal.h"
#include "game/foundation/VibrationController.h"
#include "game/foundation/ZorvManager.h"

namespace {

void HideBlocker() {
    if (ZorvManager* overlay = ZorvManager::Instance.Get()) overlay->HideBlockUI();
}

}  // namespace

// Runs RunCrownUpdate and decides how the chain ends if it throws. The weak reference is taken
// before the wait because the widget may be gone when control comes back to a handler.
engine::Task<void> MenuCrownChallenge::UpdateCrownProgress() {
    engine::Ref<MenuCrownChallenge> self(this);
    try {
        co_await RunCrownUpdate();
    } catch (const engine::OperationCanceledException&) {
        // A cancelled wait stops here: the booster check is not run and the flag is not set from
        // this path.
        co_return;
    } catch (const std::exception& e) {
        // The home flow waits on the chain's flag: a failed update must still end it.
        engine::Log::Format("MenuCrownChallenge: the crown update stopped: {}", e.what());
        if (!self) co_return;
        // The failure may have come between HightLight and UnHightLight, which would leave the
        // widget raised above the rest of the screen flow.
        if (CanvasModify* lift = canvasModify.Get()) lift->UnHightLight();
        HideBlocker();
        CheckUnlockBoost();
    }
}

engine::Task<void> MenuCrownChallenge::RunCrownUpdate() {
    engine::Ref<MenuCrownChallenge> self(this);
    engine::CanvasGroup* g = group.Get();
    // With no crowns won, the tutorial key not yet saved, or the widget absent, inactive or not
    // interactable, nothing is collected or animated. The chain still has to go on, so the booster
    // check runs here as well.
    if (Configs::CurrentCrownCollected < 1 || !engine::Prefs::HasKey(ShowTutCrownKey) || !g ||
        !g->IsInteractable() || !g->GetGameObject().IsActiveInHierarchy()) {
        CheckUnlockBoost();
        HideBlocker();
        co_return;
    }
    // These three are read before CollectAndPay stores the new state; the animation replays the
    // change from the old values.
    const int before = Configs::TotalCrownsCollected;
    const int won = Configs::CurrentCrownCollected;
    const int indexBefore = Configs::CurrentRoadMapLevel;
    paidSteps = CrownPayout::CollectAndPay(Steps());

    // The crowns fly in.
    if (CanvasModify* lift = canvasModify.Get()) lift->HightLight();
    // Each wait below is followed by a test of self, because the scene can unload during it and
    // the members would go with the widget.
    if (FlyObject* fly = flyCrown.Get()) {
        engine::Tweens::MoveY(fly->GetTransform(), -2.06f, 0.25f);
        co_await fly->Show(std::to_string(won));
        if (!self) co_return;
        co_await engine::Delay(500);
        if (!self) co_return;
        if (CanvasModify* lift = canvasModify.Get()) lift->UnHightLight();
        if (engine::Transform* target = crownPos.Get()) {
            co_await fly->FlytoTarget(*target, 0.5f);
            if (!self) co_return;
        }
        fly->GetGameObject().SetActive(false);
    }
    if (engine::ParticleSystem* hit = vfx_hit.Get()) hit->Play();

    // The bar runs through every paid step, then to what is left.
    int total = before + won;
    // Example: 7 crowns before, 8 won, a paid step of 10 and a next one of 20. The total starts at
    // 15, the bar fills to 10, the total drops to 5, and the last count runs to 5 with a fill of
    // 0.25.
    for (std::size_t i = 0; i < paidSteps.size(); ++i) {
        co_await engine::NextFrame();
        if (!self) co_return;
        const RewardThresholdNode& step = paidSteps[i];
        co_await CountTo(step.requiredThreshold, 1, 0.35f, true);
        if (!self) co_return;
        if (MenuCrownIconGift* flying = flyIconReward.Get(); flying && !step.rewardItemData.empty()) {
            const RewardItemData& reward = step.rewardItemData.front();
            flying->Init(reward.icon, reward.count, reward.contact).Forget();
            // The previous flight left this cell transparent and at scale 0.2; showing it without
            // animation restores both before it flies. Neither call is awaited, so the flight does
            // not wait for the icon to load.
            flying->ShowGift(false).Forget();
            if (MenuCrownIconGift* current = currentIconReward.Get()) current->HideGift();
            if (DestinationOfFlyObject* counter = desRewardCount.Get())
                co_await flying->FlyGift(counter->GetTransform().GetLocalPosition());
            if (!self) co_return;
        }
        co_await ShowRewardCount(static_cast<int>(i) + 1);
        if (!self) co_return;
        total -= step.requiredThreshold;
        // CountTo starts from the bar's fill and from shownCount, so both go back to zero before
        // the next step is counted.
        if (engine::UiImage* bar = fillBar.Get()) bar->SetFillAmount(0);
        shownCount = 0;
        // The stored index has already moved on, so the step after this one is worked out from
        // indexBefore: with 3 before and i at 0 it is 4. Past the last step there is no node to
        // read, and GetRoadMapNodeData must not be called.
        if (IsFullLevel(indexBefore + static_cast<int>(i) + 1)) break;
        if (MenuCrownIconGift* current = currentIconReward.Get()) {
            const RewardThresholdNode& next = GetRoadMapNodeData(indexBefore + static_cast<int>(i) + 1);
            if (!next.rewardItemData.empty()) {
                const RewardItemData& reward = next.rewardItemData.front();
                current->Init(reward.icon, reward.count, reward.contact).Forget();
                co_await current->ShowGift(true);
                if (!self) co_return;
            }
        }
    }
    // This tests the stored index, after the payout. A finished track has no requirement to divide
    // by, so it takes the full look instead of a last count.
    if (IsFullLevel()) {
        engine::Log::Write("Max level roadmap");
        SetFullReward();
    } else {
        shownCount = 0;
        co_await CountTo(total, static_cast<float>(total) / CrownRequire(), 0.5f, true);
        if (!self) co_return;
    }
    co_await ClaimPaidSteps();
    if (self) HideBlocker();
}

// Starts the text and the bar together but waits for the bar alone; without a bar it returns while
// the text is still counting. shownCount takes the target at once, so a following call starts from
// there even if the text has not arrived.
engine::Task<void> MenuCrownChallenge::CountTo(int count, float fill, float duration, bool haptic) {
    engine::Ref<MenuCrownChallenge> self(this);
    const int from = shownCount;
    shownCount = count;
    // On a finished track the text ends in "/0" and CrownRequire is not asked, as there is no
    // current step.
    if (engine::Text* text = txtProcess.Get())
        TGlobal::RunTextCount(*text, count, from, duration,
                              "/" + std::to_string(static_cast<int>(IsFullLevel() ? 0 : CrownRequire())))
            .Forget();
    if (engine::UiImage* bar = fillBar.Get()) {
        engine::Task<> filled = engine::UiTweens::FillAmount(*bar, fill, duration)
                                    .SetEase(engine::Ease::Linear)
                                    .AwaitCompletion();
        co_await filled;
    }
    if (self && haptic) VibrationController::Haptic();
}

engine::Task<void> MenuCrownChallenge::ShowRewardCount(int value) {
    DestinationOfFlyObject* counter = desRewardCount.Get();
    if (!counter) co_return;
    // ClaimPaidSteps switches the counter off at the end of each update, so the first paid step of
    // the next one has to switch it on again.
    if (!counter->GetGameObject().IsActiveSelf()) counter->GetGameObject().SetActive(true);
    counter->SetText(std::to_string(value));
    counter->Explosion();
    co_return;
}

// The claim popup comes with the reward popups; until it can be had, the paid steps are granted at once.
engine::Task<void> MenuCrownChallenge::ClaimPaidSteps() {
    if (DestinationOfFlyObject* counter = desRewardCount.Get()) counter->GetGameObject().SetActive(false);
    // With nothing paid, the hide and show events are skipped and the chain goes on directly.
    if (paidSteps.empty()) {
        CheckUnlockBoost();
        co_return;
    }
    if (ZorvManager* overlay = ZorvManager::Instance.Get()) overlay->onHideAllUI.Invoke();
    for (const RewardThresholdNode& step : paidSteps) CrownPayout::Grant(step.id);
    // Emptied once granted, so the member holds no step that a later claim could grant again.
    paidSteps.clear();
    if (ZorvManager* overlay = ZorvManager::Instance.Get()) overlay->onShowAllUI.Invoke();
    CheckUnlockBoost();
}

void MenuCrownChallenge::CheckUnlockBoost() {
    // With LevelIndex at 9 this asks about level 10. When the popup opens, the return keeps the
    // crown check from running now, since the popup calls it on collect.
    if (showUnlockedBoost && showUnlockedBoost(Configs::LevelIndex + 1)) return;
    CheckUnlockCrownChallenge();
}
