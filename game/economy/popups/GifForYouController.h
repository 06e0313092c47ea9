#pragma once
// The free-gift offer after a chosen won level: a pack drawn from the gift data, taken by watching a
// rewarded advert. Closing or claiming clears FreeGiftManager::takeGiftProcess, which the road map waits
// on. Main thread only.
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/foundation/RewardItemData.h"

class PopUpAnimation;

class GifForYouController : public engine::Component {
  public:
    static constexpr const char* kAddress = "Assets/ZorvResources/UI/GiftForYou/GiftForYou.prefab";

    std::vector<RewardItemData> rewardItems;
    engine::Ref<PopUpAnimation> popUp;
    engine::Ref<engine::Transform> rewardsRow;  // where the offered rewards are shown

    void GetReward();
    void CloseGifForYouPopUp();
    // Credits every offered reward at once, all together or none, then ends the offer. Rewards of a kind
    // no service here can credit are logged and left out.
    void GrantAndClose();
    static void RegisterPrefab();

  protected:
    void Start() override;

  private:
    void ShowRewards();
};
