#pragma once
// Credits one reward entry at once to the service that owns it: coins to the wallet, lives and
// limitless-lives seconds to the lives service, boosters to the booster counts. The daily gifts grant through
// it, inside their own preference batch, so a claim and its reward are saved together. Main thread only.
#include <functional>

#include "game/foundation/BoostType.h"
#include "game/foundation/RewardItemData.h"

class RewardGrant {
  public:
    // Throws std::invalid_argument for a type it cannot credit (or lives without a lives service), before
    // anything is written.
    static void Grant(const RewardItemData& reward);
    static bool CanGrant(const RewardItemData& reward);

    // The booster counts live above this module; their keeper hooks its adder here while it is enabled.
    static inline std::function<void(BoostType, int)> addBoost;
};
