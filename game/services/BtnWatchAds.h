#pragma once
// A watch-advert button that asks before each tap whether a rewarded advert is there: when not, its
// tooltip says so (with the text it has); when it is, the tooltip goes and the owner's watch action runs.
#include "engine/events/Event.h"
#include "engine/events/EventHandle.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "game/foundation/ToolTip.h"
#include "game/services/TrackingPlacement.h"

class BtnWatchAds : public engine::Component {
  public:
    engine::Ref<engine::Button> watchAdsBtn;
    engine::Ref<ToolTip> toolTip;
    TrackingPlacement adsRewardPlacementId = TrackingPlacement::unknown;
    // The owner's watch action.
    engine::Event<> OnWatchAdsClick;

    void WatchAdsClick();
    void ShowToolTip(const std::string& message);

  protected:
    void Start() override;
    void OnDestroy() override;

  private:
    engine::EventHandle click;
};
