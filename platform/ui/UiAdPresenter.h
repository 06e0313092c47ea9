#pragma once
// Draws the simulated advert and banner with the engine UI, over everything the game draws: the advert
// full screen ("Simulated advert", the placement, a big countdown with its ring, a close button usable
// during the countdown too), the banner as a strip along the bottom edge. Owned by the runtime beside the
// services (it outlives them); its objects live across scene loads and are made on first use, so it can
// exist before the scenes do. Main thread only.
//
// The close button presses close on the overlay at the next PresentOverlay; the service reports the
// close in that same tick, as when its PressClose is called. Whatever it is not asked to present in a
// frame (an advert closed elsewhere, services gone) is hidden in that frame's Update phase.
#include <string>

#include "engine/core/FrameLoop.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "platform/services/AdPresenter.h"

namespace platform {

class UiAdPresenter final : public AdPresenter {
  public:
    // Canvas sorting orders on the overlay layer; the advert covers the banner, as on the phone.
    static constexpr int bannerSortingOrder = 30000;
    static constexpr int advertSortingOrder = 32000;
    static constexpr const char* bannerText = "Simulated banner";

    // loop must outlive the presenter.
    explicit UiAdPresenter(engine::FrameLoop& loop);
    ~UiAdPresenter() override;
    UiAdPresenter(const UiAdPresenter&) = delete;
    UiAdPresenter& operator=(const UiAdPresenter&) = delete;

    void PresentOverlay(AdOverlay& overlay) override;
    void PresentBanner(const BannerStrip& banner) override;

    // --- what is on screen, for tests and screenshots; null before first use
    bool IsAdvertShown() const;
    bool IsBannerShown() const;
    engine::Button* CloseButton() const { return closeButton.Get(); }
    engine::Text* CountdownText() const { return countdown.Get(); }
    engine::Text* PlacementText() const { return placement.Get(); }
    engine::RectTransform* BannerRect() const { return bannerStrip.Get(); }
    engine::Text* BannerLabel() const { return bannerLabel.Get(); }

  private:
    void BuildAdvert();
    void BuildBanner();
    void ShowAdvert(const AdOverlay& overlay);
    void HideAdvert();
    void UpdateCountdown(const AdOverlay& overlay);
    void PlaceBanner(const BannerStrip& banner);
    void EndOfPresenting();

    engine::FrameLoop& loop;
    engine::FrameLoop::HookId hook = 0;

    engine::Ref<engine::GameObject> advertRoot;
    engine::Ref<engine::Button> closeButton;
    engine::Ref<engine::Text> countdown;
    engine::Ref<engine::Text> placement;
    engine::Ref<engine::Text> kindLabel;
    engine::Ref<engine::Text> hint;
    engine::Ref<engine::UiImage> ring;
    bool advertPresented = false;  // PresentOverlay ran since the last Update phase
    bool closePressed = false;
    bool advertUp = false;
    double countdownTotal = 0;
    int countdownShown = -1;
    bool watchedShown = false;

    engine::Ref<engine::GameObject> bannerRoot;
    engine::Ref<engine::RectTransform> bannerStrip;
    engine::Ref<engine::Text> bannerLabel;
    engine::Ref<engine::RectTransform> bannerTag;
    bool bannerPresented = false;
    bool bannerUp = false;
    float bannerWidth = 0, bannerHeight = 0;  // screen pixels, as last placed
};

}  // namespace platform
