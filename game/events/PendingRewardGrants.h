#pragma once
// The saved record of claimed rewards whose animated grants have not landed yet. A claim writes its entries
// here in the same preference batch as the claim itself (a chest's reset and advance); each grant removes
// its entry in the batch that credits it. A process stopped between the two leaves the entry, and the next
// home start grants it at once, so every claimed reward is credited exactly once. Static; main thread only.
#include <string>
#include <vector>

#include "game/foundation/RewardItemData.h"

class PendingRewardGrants {
  public:
    static constexpr const char* kKey = "PendingRewardGrants";

    // Records the claim's entries and returns the claim's id, for Granted. Call inside the claim's batch.
    static int Open(const std::vector<RewardItemData>& entries);
    // Entry `index` of the claim has been credited. Call inside the crediting batch.
    static void Granted(int claim, int index);
    // Credits every entry still recorded (with RewardGrant, no flight), each in its own batch with its
    // removal; an entry that cannot be credited now stays for a later start. Returns the entries credited.
    static int GrantAll();
    static std::size_t Count();
};
