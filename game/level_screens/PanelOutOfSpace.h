#pragma once
// The out-of-space offer: the bar is cleared back onto the board, free the first time ever, then for
// coins at a price that rises by 100 with each use in the level, or for a rewarded advert.
#include "game/level_screens/ContinueOffer.h"

class PanelOutOfSpace final : public ContinueOffer {
  public:
    static inline engine::Ref<PanelOutOfSpace> instance;
    static constexpr const char* kFirstUseKey = "FirstShowPanelOutOfSpace";

    void Show();
    void FreeClick();
    void ClearBarClick();
    void WatchAdsClick();
    void Close();

    static void RegisterPrefab();

  protected:
    void Awake() override;

  private:
    engine::Task<void> DoClearBar();
};
