#include "game/economy/RewardGrant.h"

#include <stdexcept>

#include "game/economy/HeaderUIManager.h"
#include "game/economy/LifeManager.h"
#include "game/foundation/RewardType.h"
#include "game/foundation/TGlobal.h"

namespace {
RewardType TypeOf(const RewardItemData& reward) {
    return TGlobal::ParseEnum<RewardType>(reward.str_reward_type());
}
}  // namespace

bool RewardGrant::CanGrant(const RewardItemData& reward) {
    try {
        switch (TypeOf(reward)) {
            case RewardType::Gold:
                return true;
            case RewardType::Life:
            case RewardType::InfinityLifeTime:
                return static_cast<bool>(LifeManager::Instance);
            default:
                return false;
        }
    } catch (const std::invalid_argument&) {
        return false;
    }
}

void RewardGrant::Grant(const RewardItemData& reward) {
    if (!CanGrant(reward))
        throw std::invalid_argument("Cannot grant a reward of type '" + reward.str_reward_type() + "'");
    switch (TypeOf(reward)) {
        case RewardType::Gold:
            HeaderUIManager::AddCoin(reward.count, 0.5f);
            break;
        case RewardType::Life:
            LifeManager::Instance->AddEnergy(reward.count);
            break;
        default:
            LifeManager::Instance->AddLimitlessEnergyTime(reward.count);
            break;
    }
}
