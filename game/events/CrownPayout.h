#pragma once
// The crown steps a won level has paid, kept until their rewards are granted. The total, the step index and
// the paid list move in one preference write, and each grant clears its entry in the write that credits it,
// so a stop at any moment neither loses a paid step nor pays it twice: what is still listed at the next home
// start is granted then. Static; main thread only.
#include <vector>

#include "game/foundation/RewardThreshold.h"

class CrownPayout {
  public:
    static constexpr const char* PendingKey = "CrownPendingRewards";
    static constexpr const char* NodeKey = "node_key";  // + step index: the step shows as claimed

    // Adds the pending crowns to the total and pays every step the total reaches from the current index:
    // each one's requirement is subtracted, the index advances and the step joins the paid list. Returns
    // the steps paid now (none when the track is complete or the total falls short).
    static std::vector<RewardThresholdNode> CollectAndPay(const std::vector<RewardThresholdNode>& steps);
    // The paid steps not yet granted.
    static std::vector<RewardThresholdNode> Pending();
    // Grants the first reward of the listed step with that id and marks it claimed, in one write; an id no
    // longer listed grants nothing.
    static void Grant(int id);
    // Every step still listed, granted at once.
    static void GrantAllPending();
};
