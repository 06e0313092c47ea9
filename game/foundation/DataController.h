#pragma once
// Turns the start-up data into runtime objects when the start-up sequence asks: the booster table from the
// remote JSON (or none, so the booster manager keeps its built-in table) and the star-chest and level-chest
// tracks from remote JSON or the built-in tracks; on request, a season's crown track. Lives in the loading
// scene for the whole run; a later copy removes its own object.
#include <optional>

#include "engine/events/Event.h"
#include "engine/scene/Ref.h"
#include "game/foundation/BoostData.h"
#include "game/foundation/DynamicLoading.h"
#include "game/foundation/RewardThreshold.h"

class DataController : public DynamicLoading {
  public:
    static inline engine::Ref<DataController> Instance;
    // Raised by InitBoostData once `boost` is settled; the booster manager takes its table then (it sits
    // above the foundation).
    static inline engine::Event<> onBoostDataReady;

    float screenAspect = 1.775f;  // screen height / width once started
    std::optional<BoostData> boost;
    RewardThreshold rewardThresholdStarChest;
    RewardThreshold rewardThresholdLevelChest;
    RewardThreshold rewardThresholdCrownChallenge;

    // The remote booster table when one arrived and holds; none otherwise (one log line for a bad one).
    void InitBoostData();
    // Each chest track from its remote JSON when that is present and holds, else from the built-in track.
    void InitRewardThreshold();
    // The built-in crown track number index. Throws std::out_of_range for an index without a track.
    void InitCrownChallengeData(int index);

  protected:
    void Awake() override;
    void Start() override;
};
