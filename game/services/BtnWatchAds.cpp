/*
 * Connects a button to a check for a rewarded advert: Start subscribes the tap, and WatchAdsClick
 * either opens the tooltip or raises the owner's event. Showing the advert is left to that event's
 * listeners.
 */
#include "game/services/BtnWatchAds.h"

#include "engine/core/Log.h"
#include "game/services/IronSourceController.h"

void BtnWatchAds::Start() {
    if (engine::Button* button = watchAdsBtn.Get())
        click = button->OnClick().Add([this] { WatchAdsClick(); });
}

void BtnWatchAds::OnDestroy() {
    // The handler captures this object directly, so it must not stay on a button that outlives it.
    if (engine::Button* button = watchAdsBtn.Get()) button->OnClick().Remove(click);
}

void BtnWatchAds::WatchAdsClick() {
    engine::Log::Write("WatchAdsClick");
    if (!IronSourceController::RewardAdAvailable(adsRewardPlacementId)) {
        ShowToolTip("");
        return;
    }
    if (ToolTip* tip = toolTip.Get(); tip && tip->isShow) tip->HideToolTip();
    OnWatchAdsClick.Invoke();
}

void BtnWatchAds::ShowToolTip(const std::string& message) {
    if (ToolTip* tip = toolTip.Get()) tip->ShowToolTip(message);
}
