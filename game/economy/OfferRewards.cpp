#include "game/economy/OfferRewards.h"

#include <stdexcept>

#include "game/economy/RewardGrant.h"

void GrantOfferRewards(const std::vector<TypeAmountReward>& rewards) {
    for (const TypeAmountReward& r : rewards)
        if (!RewardGrant::CanGrant({r.type, r.amount}))
            throw std::invalid_argument("Cannot credit a reward of type '" + r.type + "' now");
    for (const TypeAmountReward& r : rewards) RewardGrant::Grant({r.type, r.amount});
}
