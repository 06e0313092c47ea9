#pragma once
// A watch-advert button that shows, when it is enabled, whether a rewarded advert can be watched: the
// normal button when one is available, otherwise a disabled one whose tap opens a tooltip saying none is.
// The choice is made only when the object is enabled. The watch action itself is bound by the owner.
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "game/services/TrackingPlacement.h"

class WatchAdsButton : public engine::Component {
  public:
    TrackingPlacement placement = TrackingPlacement::unknown;
    engine::Ref<engine::GameObject> btnEnable;
    engine::Ref<engine::GameObject> btnDissable;
    engine::Ref<engine::Transform> toolTips;
    std::string toolTipLayer;     // sorting layer of the tooltip's canvas, when set
    bool isBtnNoAdsClick = true;  // the tooltip is closed

    void BtnNoAdsClick();
    // Bound in the scene: opens or closes the tooltip when no advert is available.
    void CheckAdsError();

  protected:
    void OnEnable() override;
    void Update() override;
};
