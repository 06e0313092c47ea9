#pragma once
// The time-up offer: more time on the countdown, free the first time ever, then for coins at a price that
// rises by 100 with each use in the level, or for a rewarded advert.
#include "game/level_screens/ContinueOffer.h"

class PanelTimeUp final : public ContinueOffer {
  public:
    static inline engine::Ref<PanelTimeUp> instance;
    static constexpr const char* kFirstUseKey = "FirstShowPanelTimeUp";
    static constexpr int kPaidSeconds = 60;
    static constexpr int kFreeSeconds = 60;
    static constexpr int kAdvertSeconds = 20;

    void Show();
    void FreeClick();
    void KeepPlayingClick();
    void WatchAdsClick();
    void Close();

    static void RegisterPrefab();

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    engine::Task<void> DoAddTime(int time);
};
