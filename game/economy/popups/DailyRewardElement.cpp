/*
 * Shows one day of the check-in and claims it. InitDay stores the day's reward, works out the
 * status from the stored claims and applies the matching look. A tap on the claimable day goes
 * through RewardThisDay, which has the controller store and pay the claim, marks the cell as
 * rewarded and hands it to onClaimed. The popup then calls PlayClaimAnimation, which moves the
 * cell from the claimable to the claimed look.
 */
#include "game/economy/popups/DailyRewardElement.h"

#include <stdexcept>
#include <string>

#include "engine/math/Color.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiTweens.h"
#include "game/economy/HomeScreenLink.h"
#include "game/economy/popups/DailyRewardController.h"
#include "game/foundation/SoundController.h"
#include "game/foundation/TGlobal.h"
#include "game/foundation/UiSprites.h"

namespace {
constexpr engine::Color kLabel{0x57 / 255.0f, 0x0e / 255.0f, 0x82 / 255.0f, 1};
}  // namespace

DailyRewardDayStatus DailyRewardElement::GetDailyRewardDayStatus(int dayNumber, int dayReceived,
                                                                 bool isNewDay) {
    // A stored claim wins over the calendar, so a claimed day cannot come up as claimable again.
    if (DailyRewardController::IsDayClaimed(dayNumber)) return DailyRewardDayStatus::Rewarded;
    if (isNewDay && dayNumber == dayReceived + 1) return DailyRewardDayStatus::CurrentDay;
    // With days 1 and 2 claimed on a new day, day 3 is CurrentDay and day 4 stays Pending, because
    // day 3 has no claim yet. After day 3 is claimed, dayReceived is 3 and isNewDay is false, so
    // next is 4 and day 4 becomes NextDay.
    const int next = isNewDay ? dayReceived + 2 : dayReceived + 1;
    // The lower bound of 2 keeps day 1 from asking about a day 0.
    if (dayNumber == next && dayNumber >= 2 && DailyRewardController::IsDayClaimed(dayNumber - 1))
        return DailyRewardDayStatus::NextDay;
    return DailyRewardDayStatus::Pending;
}

void DailyRewardElement::InitDay(const RewardItemData& data, int dayNumber) {
    day = dayNumber;
    if (engine::Text* label = txtDay.Get())
        label->SetText(TGlobal::GetLocalizedString("Zorv", "day", std::to_string(day)));
    // Stored before ShowReward, which reads the member.
    rewardItemData = data;
    ShowReward();
    dailyRewardDayStatus = GetDailyRewardDayStatus(day, DailyRewardController::GetDayReceived(),
                                                   DailyRewardController::IsNewDayToReward());
    ShowStatus();
}

void DailyRewardElement::ShowReward() {
    RewardType type = RewardType::None;
    try {
        // An unknown type name throws and leaves None. The cell then shows the heart, as it does
        // for types other than Gold, and ClaimDay makes its own check before paying.
        type = TGlobal::ParseEnum<RewardType>(rewardItemData.str_reward_type());
    } catch (const std::invalid_argument&) {
    }
    if (engine::UiImage* icon = imgIcon.Get())
        UiSprites::Apply(*icon, type == RewardType::Gold ? UiSprites::Coin : UiSprites::Heart);
    if (engine::Text* count = txtCount.Get())
        TGlobal::TextToReward(*count, type, rewardItemData.count, rewardItemData.contact);
}

void DailyRewardElement::ShowStatus() {
    switch (dailyRewardDayStatus) {
        case DailyRewardDayStatus::CurrentDay:
            SetRewardClaimableState();
            break;
        case DailyRewardDayStatus::Rewarded:
            SetRewardClaimedState();
            break;
        // NextDay and Pending look the same. The fill and the tick are left alone, since the
        // builder made them inactive.
        default:
            if (engine::Text* label = txtDay.Get()) {
                label->SetColor(kLabel);
                label->SetOutlineWidth(0);
            }
            if (engine::GameObject* highlight = currentDay.Get()) highlight->SetActive(false);
            break;
    }
}

void DailyRewardElement::SetRewardClaimableState() {
    if (engine::UiImage* fill = rewarded.Get()) {
        fill->SetFillAmount(0);
        fill->GetGameObject().SetActive(false);
    }
    if (engine::GameObject* mark = tick.Get()) {
        // The tick waits at double size, so the claim animation can shrink it onto the cell.
        mark->GetTransform().SetLocalScale({2, 2, 2});
        mark->SetActive(false);
    }
    if (engine::Text* label = txtDay.Get()) {
        label->SetColor(kLabel);
        label->SetOutlineWidth(0);
    }
    if (engine::GameObject* highlight = currentDay.Get()) highlight->SetActive(true);
}

// Sets the end values directly. It serves days claimed earlier, which need no animation, and fixes
// the final look after PlayClaimAnimation.
void DailyRewardElement::SetRewardClaimedState() {
    if (engine::Text* label = txtDay.Get()) {
        label->SetColor(engine::Color::White());
        label->SetOutlineColor(kLabel);
        label->SetOutlineWidth(0.15f);
    }
    if (engine::UiImage* fill = rewarded.Get()) {
        fill->GetGameObject().SetActive(true);
        fill->SetFillAmount(1);
    }
    if (engine::GameObject* mark = tick.Get()) {
        mark->GetTransform().SetLocalScale({1, 1, 1});
        mark->SetActive(true);
    }
    if (engine::GameObject* highlight = currentDay.Get()) highlight->SetActive(false);
}

void DailyRewardElement::ClickThis() {
    // RewardThisDay changes the status before the animation starts, so a second tap during it ends
    // here.
    if (dailyRewardDayStatus != DailyRewardDayStatus::CurrentDay) return;
    RewardThisDay();
}

engine::Task<void> DailyRewardElement::PlayClaimAnimation() {
    engine::Ref<DailyRewardElement> self(this);
    if (SoundController* sound = SoundController::instance.Get())
        sound->LoadAddressableSFX(SfxClip::sfx_daily_gift_claim, SoundExtension::wav).Forget();
    if (engine::UiImage* fill = rewarded.Get()) {
        fill->GetGameObject().SetActive(true);
        fill->SetFillAmount(0);
        // The fill takes half a second and the tick another quarter. The cell may be destroyed
        // during either wait, hence the tests of self after them.
        engine::Task<> filled = engine::UiTweens::FillAmount(*fill, 1, 0.5f).AwaitCompletion();
        co_await filled;
    }
    if (!self) co_return;
    if (engine::GameObject* mark = tick.Get()) {
        mark->SetActive(true);
        engine::Task<> landed = engine::Tweens::Scale(mark->GetTransform(), 1.0f, 0.25f)
                                    .SetEase(engine::Ease::OutBounce)
                                    .AwaitCompletion();
        co_await landed;
    }
    if (self) self->SetRewardClaimedState();
}

void DailyRewardElement::RewardThisDay() {
    // A refused claim leaves the status at CurrentDay, so the cell can be tapped again.
    if (!DailyRewardController::ClaimDay(day, rewardItemData)) return;
    dailyRewardDayStatus = DailyRewardDayStatus::Rewarded;
    if (day == DailyRewardController::kDays) HomeScreenLink::onCheckInCompleted.Invoke();
    // Comes last because the popup's reaction ends in closing it; the status and the home screen's
    // event are settled by then.
    if (onClaimed) onClaimed(*this);
}
