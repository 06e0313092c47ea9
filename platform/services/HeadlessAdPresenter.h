#pragma once
// Draws nothing; closes each advert once its countdown has run out when auto-close is on, so headless runs
// watch every advert to the end. With auto-close off the advert stays until someone presses close.
#include "platform/services/AdPresenter.h"

namespace platform {

class HeadlessAdPresenter final : public AdPresenter {
  public:
    explicit HeadlessAdPresenter(bool autoClose) : autoClose(autoClose) {}

    void PresentOverlay(AdOverlay& overlay) override {
        if (autoClose && overlay.GetState() == AdOverlay::State::Watched) overlay.PressClose();
    }
    void PresentBanner(const BannerStrip&) override {}

    void SetAutoClose(bool on) { autoClose = on; }

  private:
    bool autoClose;
};

}  // namespace platform
