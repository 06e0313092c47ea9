#pragma once
// A doubled-reward button: the advert button while a rewarded advert is available, otherwise a "no advert"
// look whose tap opens a tooltip, or switches back to the advert button once an advert has loaded.
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

class ButtonX2Reward : public engine::Component {
  public:
    engine::Ref<engine::GameObject> btnX2Reward;
    engine::Ref<engine::GameObject> btnNoAds;
    engine::Ref<engine::Transform> toolTips;
    bool isBtnNoAdsClick = true;  // the tooltip is closed

    static constexpr int tooltipSortingOrder = 5000;

    void CheckStatus();
    void BtnAdsClick();
    void BtnNoAdsClick();
    void CheckAdsError();
    void SetupLayerAndActionNoAds();

  protected:
    void OnEnable() override;
    void Update() override;
};
