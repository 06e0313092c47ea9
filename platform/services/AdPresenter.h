#pragma once
// Draws the simulated advert overlay and banner strip. The UI implements it later; HeadlessAdPresenter serves
// headless runs and tests. Owned by the runtime, outlives the mediation service that calls it.
#include "platform/services/AdOverlay.h"
#include "platform/services/BannerStrip.h"

namespace platform {

class AdPresenter {
  public:
    virtual ~AdPresenter() = default;
    // Each frame an advert is on screen (after its countdown has advanced). Press close here, or call the
    // service's PressClose from a button handler.
    virtual void PresentOverlay(AdOverlay& overlay) = 0;
    // Each frame; draw only while banner.IsOnScreen().
    virtual void PresentBanner(const BannerStrip& banner) = 0;
};

}  // namespace platform
