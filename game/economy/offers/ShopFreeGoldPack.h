#pragma once
// The shop's free-coins card: 100 coins for a rewarded advert, then a cool-down of
// Configs::time_between_shop_free_gold seconds on the local clock that survives restarts. Main thread only.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/task/Task.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

class ShopFreeGoldPack : public engine::Component {
  public:
    static constexpr const char* ClaimTimeKey = "currentFreeGoldUnixTime";
    static constexpr int Coins = 100;

    engine::Ref<engine::GameObject> txtFree;
    engine::Ref<engine::Text> txtTimeCountDown;
    int maxTime = 0;
    bool canWatchAds = true;
    int timeRemain = 0;

    void OnClickWatchAds();

  protected:
    void OnEnable() override;
    void Start() override;

  private:
    void CheckAvailable();
    void ShowAvailable();
    engine::Task<void> CountDown();
    void OnReward();

    int countdownRun = 0;  // a restarted count ends the older one
};
