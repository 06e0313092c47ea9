/*
 * Each enabling closes the tooltip, asks for advert availability once and shows one of the two
 * button objects accordingly; Update then lets a press close an open tooltip.
 */
#include "game/services/WatchAdsButton.h"

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "game/services/IronSourceController.h"
#include "game/services/detail/AdTooltip.h"

void WatchAdsButton::OnEnable() {
    services_detail::ResetAdTooltip(*this);
    const bool available = IronSourceController::RewardAdAvailable(placement);
    if (!available) {
        if (engine::Transform* tip = toolTips.Get(); tip && !toolTipLayer.empty())
            if (auto* canvas = tip->GetGameObject().GetComponent<engine::Canvas>())
                canvas->SetSortingLayerName(toolTipLayer);
        if (engine::GameObject* off = btnDissable.Get())
            if (auto* button = off->GetComponentInChildren<engine::Button>()) {
                // OnEnable can run many times on the same button. Without clearing, handlers would
                // pile up and one tap would toggle the tooltip repeatedly.
                button->OnClick().Clear();
                engine::Ref<WatchAdsButton> self(this);
                (void)button->OnClick().Add([self] {
                    if (WatchAdsButton* b = self.Get()) b->BtnNoAdsClick();
                });
            }
    }
    if (engine::GameObject* on = btnEnable.Get()) on->SetActive(available);
    if (engine::GameObject* off = btnDissable.Get()) off->SetActive(!available);
}

void WatchAdsButton::Update() {
    services_detail::CloseAdTooltipOnPress(*this);
}

void WatchAdsButton::BtnNoAdsClick() {
    services_detail::ToggleAdTooltip(*this);
}

void WatchAdsButton::CheckAdsError() {
    // Availability is asked afresh here, so the answer may differ from the one that chose the
    // visible button.
    if (!IronSourceController::RewardAdAvailable(placement)) BtnNoAdsClick();
}
