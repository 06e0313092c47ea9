#pragma once
// The booster purchase popup: three of the booster for its price in coins, or for three rewarded adverts
// watched one at a time (the progress is saved per booster). In the level scene a fresh copy per request,
// released when it closes, with the level paused until then; on the home screen one object beside the
// pre-level popup, which hides its body meanwhile.
#include <memory>
#include <string>

#include "engine/scene/Ref.h"
#include "engine/task/CancellationTokenSource.h"
#include "engine/task/Task.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/foundation/BoostData.h"
#include "game/foundation/PopUpAnimation.h"
#include "game/foundation/Singleton.h"

class LevelInfoPurchase final : public Singleton<LevelInfoPurchase> {
  public:
    static constexpr int PackSize = 3;
    static constexpr int AdsPerPack = 3;

    engine::Ref<engine::UiImage> imgBooster;
    engine::Ref<engine::Text> txtDescription, txtPrice, txtProgress, txtWatchAds;
    engine::Ref<engine::UiImage> bg;
    engine::Ref<engine::GameObject> mainPopup;
    engine::Ref<engine::Button> btnBuy, btnWatchAds, btnClose;
    engine::Ref<PopUpAnimation> popUp;  // shows the body and the dimming, and releases the copy on close
    BoostInfo boostInfo;
    bool waitBtnAds = false;
    bool isCloseClick = false;

    void InitDataAndShow(const BoostInfo& info);
    void BuyClick();
    void WatchAdClick();
    void CloseClick();
    void CloseClickNoad();
    void AddReward();
    void UpdateProgress();
    void AddProgress();
    engine::Task<void> ColdownAds(int second);
    std::string ProgressKey() const;

    static void RegisterPrefab();
    // The popup's object: made by address in the level scene, or a reused object of the home scene.
    static std::unique_ptr<engine::GameObject> Build(bool loadByAddress);

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    engine::Task<void> OpenShopForCoins();

    engine::CancellationTokenSource cstColdownAds;
};
