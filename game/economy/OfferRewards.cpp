/*
 * Passes a paid offer's rewards to the hooked credit function, and throws when none is set.
 */
#include "game/economy/OfferRewards.h"

#include <stdexcept>

void GrantOfferRewards(const std::vector<TypeAmountReward>& rewards) {
    if (!OfferRewards::credit) throw std::invalid_argument("nothing credits an offer's rewards in this run");
    OfferRewards::credit(rewards);
}
