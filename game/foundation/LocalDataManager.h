#pragma once
// The built-in reward tracks: the star chest, the level chest and one crown challenge track per season. A
// component of the loading scene kept across scene loads; the first one made is the instance.
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/foundation/RewardThreshold.h"

class LocalDataManager : public engine::Component {
  public:
    static inline engine::Ref<LocalDataManager> instance;

    IRewardThreshold rewardThresholdStarChest = BuiltInStarChest();
    IRewardThreshold rewardThresholdLevelChest = BuiltInLevelChest();
    std::vector<IRewardThreshold> rewardThresholdCrownChallenge = BuiltInCrownTracks();

    static IRewardThreshold BuiltInStarChest();
    static IRewardThreshold BuiltInLevelChest();
    // One per crown colour, in the order of the default season list.
    static std::vector<IRewardThreshold> BuiltInCrownTracks();

  protected:
    void Awake() override;
};
