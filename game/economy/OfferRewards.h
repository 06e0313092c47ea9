#pragma once
// Credits the rewards of a paid offer (a bundle, the starter pack) all at once, inside the store's grant,
// so what was paid for is saved with its transaction. Main thread only.
#include <vector>

#include "game/economy/OfferData.h"

// Throws std::invalid_argument, before anything is written, when one of them cannot be credited; the store
// then delivers the purchase again at the next start.
void GrantOfferRewards(const std::vector<TypeAmountReward>& rewards);
