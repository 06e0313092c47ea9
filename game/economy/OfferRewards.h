#pragma once
// Credits the rewards of a paid offer (a bundle, the starter pack) all at once, inside the store's grant,
// so what was paid for is saved with its transaction. Main thread only.
#include <functional>
#include <vector>

#include "game/economy/OfferData.h"

namespace OfferRewards {
// The reward table sits above this module; the offers hook it here: every reward checked, then credited.
inline std::function<void(const std::vector<TypeAmountReward>&)> credit;
}  // namespace OfferRewards

// Throws std::invalid_argument, before anything is written, when one of them cannot be credited now (or
// nothing credits rewards); the store then delivers the purchase again at the next start.
void GrantOfferRewards(const std::vector<TypeAmountReward>& rewards);
