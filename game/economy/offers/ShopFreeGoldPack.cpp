/*
 * Trades a rewarded advert for coins and then locks the card until the cool-down has passed. The
 * claim time in Prefs is the only state that lasts; from it CheckAvailable works out whether the
 * card is open or how many seconds CountDown has to run. A reward saves a new claim time and
 * checks again, which starts the next cool-down.
 */
#include "game/economy/offers/ShopFreeGoldPack.h"

#include <algorithm>

#include "engine/prefs/Prefs.h"
#include "engine/scene/GameObject.h"
#include "engine/task/Awaitables.h"
#include "engine/ui/Text.h"
#include "game/economy/HeaderUIManager.h"
#include "game/foundation/Configs.h"
#include "game/foundation/TGlobal.h"
#include "game/foundation/ZorvManager.h"
#include "game/services/EventData_AdInteraction.h"
#include "game/services/EventData_Ad_Reward_Prompt.h"
#include "game/services/IronSourceController.h"
#include "game/services/LogEventTracking.h"

void ShopFreeGoldPack::OnEnable() {
    EventData_Ad_Reward_Prompt prompt;
    prompt.Placement = TrackingPlacement::free_coin;
    LogEventTracking::TrackEvent_ad_reward_prompt(prompt);
}

void ShopFreeGoldPack::Start() {
    maxTime = Configs::time_between_shop_free_gold;
    CheckAvailable();
}

void ShopFreeGoldPack::CheckAvailable() {
    const std::int64_t now = TGlobal::GetUnixTime();
    // With no saved claim the default lies exactly maxTime back, so elapsed equals maxTime and the
    // card is open. With a maxTime of 300 and a claim 100 seconds ago, 200 seconds remain.
    const std::int64_t last = engine::Prefs::GetInt64(ClaimTimeKey, now - maxTime);
    // A claim saved in the future counts as no time gone.
    const std::int64_t elapsed = now - std::min(now, last);
    if (elapsed < maxTime) {
        timeRemain = static_cast<int>(maxTime - elapsed);
        canWatchAds = false;
        if (txtFree) txtFree->SetActive(false);
        if (txtTimeCountDown) txtTimeCountDown->GetGameObject().SetActive(true);
        CountDown().Forget();
    } else {
        ShowAvailable();
    }
}

void ShopFreeGoldPack::ShowAvailable() {
    if (txtFree) txtFree->SetActive(true);
    if (txtTimeCountDown) txtTimeCountDown->GetGameObject().SetActive(false);
    canWatchAds = true;
}

engine::Task<void> ShopFreeGoldPack::CountDown() {
    engine::Ref<ShopFreeGoldPack> self(this);
    // Each start takes a new number, and an older loop that wakes to a different one ends, so two
    // loops do not both lower timeRemain. The loop tests self first, because countdownRun cannot
    // be read once the card is gone.
    const int run = ++countdownRun;
    while (self && run == countdownRun) {
        if (timeRemain <= 0) {
            ShowAvailable();
            co_return;
        }
        // Lowered before it is shown: 200 seconds first read as 199, and zero stays up for one
        // delay before the card opens.
        --timeRemain;
        if (txtTimeCountDown)
            txtTimeCountDown->SetText(TGlobal::ConvertTimeToString(static_cast<float>(timeRemain)));
        co_await engine::Delay(1000);
    }
}

void ShopFreeGoldPack::OnClickWatchAds() {
    if (!canWatchAds) return;
    // Without an advert the player gets a notice and the card stays open for another try.
    if (!IronSourceController::RewardAdAvailable(TrackingPlacement::free_coin)) {
        if (ZorvManager* overlay = ZorvManager::Instance.Get())
            overlay->ShowPopupNoti(TGlobal::GetLocalizedString("Zorv", "error"),
                                   TGlobal::GetLocalizedString("Zorv", "no_ads_available"), nullptr);
        return;
    }
    IronSourceController* ads = IronSourceController::instance.Get();
    if (!ads) return;
    EventData_AdInteraction advert;
    advert.Placement = TrackingPlacement::free_coin;
    advert.Ad_format = ad_format::Rewarded_value;
    engine::Ref<ShopFreeGoldPack> self(this);
    ads->ShowReward(advert, [self] {
        if (self) {
            self->OnReward();
            return;
        }
        // The advert was watched; the shop closing meanwhile must not cost the coins.
        engine::Prefs::SetInt64(ClaimTimeKey, TGlobal::GetUnixTime());
        HeaderUIManager::AddCoin(Coins);
    });
}

void ShopFreeGoldPack::OnReward() {
    // Saved before CheckAvailable, which reads it back; in the other order the old claim would
    // leave the card open.
    engine::Prefs::SetInt64(ClaimTimeKey, TGlobal::GetUnixTime());
    CheckAvailable();
    HeaderUIManager::AddCoin(Coins);
    if (ZorvManager* overlay = ZorvManager::Instance.Get())
        overlay->ShowPopupNoti(TGlobal::GetLocalizedString("Zorv", "success"),
                               TGlobal::GetLocalizedString("Zorv", "you_have_received_100_gold"), nullptr);
    canWatchAds = false;
}
