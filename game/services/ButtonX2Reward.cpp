/*
 * Switches between two button objects according to whether a rewarded advert is available.
 * Enabling the component runs CheckStatus, which resets the tooltip and picks the object to show;
 * later taps check availability again, because it can change while the button is on screen. Update
 * closes the tooltip on a press through the shared tooltip helper.
 */
#include "game/services/ButtonX2Reward.h"

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "game/services/IronSourceController.h"
#include "game/services/detail/AdTooltip.h"

void ButtonX2Reward::OnEnable() {
    CheckStatus();
}

void ButtonX2Reward::Update() {
    services_detail::CloseAdTooltipOnPress(*this);
}

void ButtonX2Reward::CheckStatus() {
    services_detail::ResetAdTooltip(*this);
    if (!IronSourceController::RewardAdAvailable(TrackingPlacement::unknown)) {
        SetupLayerAndActionNoAds();
        return;
    }
    if (engine::GameObject* on = btnX2Reward.Get()) on->SetActive(true);
    if (engine::GameObject* off = btnNoAds.Get()) off->SetActive(false);
}

void ButtonX2Reward::SetupLayerAndActionNoAds() {
    if (engine::Transform* tip = toolTips.Get()) {
        engine::GameObject& g = tip->GetGameObject();
        auto* canvas = g.GetComponent<engine::Canvas>();
        // The canvas is added on the first call and reused afterwards, since this method runs
        // again each time no advert is found.
        if (!canvas) canvas = &g.AddComponent<engine::Canvas>();
        canvas->SetOverrideSorting(true);
        canvas->SetSortingLayerName("Vfx");
        canvas->SetSortingOrder(tooltipSortingOrder);
    }
    if (engine::GameObject* off = btnNoAds.Get())
        if (auto* button = off->GetComponentInChildren<engine::Button>()) {
            // Clearing first keeps a single handler however often this runs. It also drops
            // listeners that other code put on this button.
            button->OnClick().Clear();
            engine::Ref<ButtonX2Reward> self(this);
            (void)button->OnClick().Add([self] {
                if (ButtonX2Reward* b = self.Get()) b->BtnNoAdsClick();
            });
        }
    if (engine::GameObject* on = btnX2Reward.Get()) on->SetActive(false);
    if (engine::GameObject* off = btnNoAds.Get()) off->SetActive(true);
}

void ButtonX2Reward::BtnAdsClick() {
    engine::Log::Write("XXXX");
    // Only the look is refreshed here; this method does not start an advert.
    if (!IronSourceController::RewardAdAvailable(TrackingPlacement::unknown)) SetupLayerAndActionNoAds();
}

void ButtonX2Reward::BtnNoAdsClick() {
    if (IronSourceController::RewardAdAvailable(TrackingPlacement::unknown)) {
        if (engine::GameObject* on = btnX2Reward.Get()) on->SetActive(true);
        if (engine::GameObject* off = btnNoAds.Get()) off->SetActive(false);
        return;
    }
    services_detail::ToggleAdTooltip(*this);
}

void ButtonX2Reward::CheckAdsError() {
    // Availability is tested again inside BtnNoAdsClick, so an advert arriving between the two
    // checks brings the advert button back instead of the tooltip.
    if (!IronSourceController::RewardAdAvailable(TrackingPlacement::unknown)) BtnNoAdsClick();
}
