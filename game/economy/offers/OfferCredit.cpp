#include "game/economy/offers/OfferCredit.h"

#include <stdexcept>

#include "game/economy/OfferRewards.h"
#include "game/events/RewardGrant.h"

namespace OfferCredit {

void Install() {
    OfferRewards::credit = [](const std::vector<TypeAmountReward>& rewards) {
        // All or nothing: a bundle never arrives without some of its goods.
        for (const TypeAmountReward& r : rewards)
            if (!RewardGrant::CanGrant(RewardItemData(r.type, r.amount)))
                throw std::invalid_argument("Cannot credit a reward of type '" + r.type + "' now");
        for (const TypeAmountReward& r : rewards) RewardGrant::Grant(RewardItemData(r.type, r.amount));
    };
}

}  // namespace OfferCredit
