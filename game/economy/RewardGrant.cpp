/*
 * Turns one reward entry into a call on the service that owns its type. Grant asks CanGrant first,
 * so an unsupported type, a missing lives service or an unset booster hook throws before a balance
 * is touched. Both read the type through TypeOf and BoosterOf, so they agree on what counts as a
 * booster.
 */
#include "game/economy/RewardGrant.h"

#include <optional>
#include <stdexcept>

#include "game/economy/HeaderUIManager.h"
#include "game/economy/LifeManager.h"
#include "game/foundation/RewardType.h"
#include "game/foundation/TGlobal.h"

namespace {
RewardType TypeOf(const RewardItemData& reward) {
    return TGlobal::ParseEnum<RewardType>(reward.str_reward_type());
}

// Empty means the type is not a booster, and the callers go on to their own switch.
std::optional<BoostType> BoosterOf(RewardType type) {
    switch (type) {
        case RewardType::Boost_Magnet:
            return BoostType::Magnet;
        case RewardType::Boost_Undo:
            return BoostType::Undo;
        case RewardType::Boost_Freeze:
            return BoostType::Freeze;
        case RewardType::Boost_Fan:
            return BoostType::Fan;
        case RewardType::Boost_Airplane:
            return BoostType::Airplane;
        case RewardType::Boost_MegaClock:
            return BoostType::MegaClock;
        default:
            return std::nullopt;
    }
}
}  // namespace

bool RewardGrant::CanGrant(const RewardItemData& reward) {
    try {
        const RewardType type = TypeOf(reward);
        if (BoosterOf(type)) return static_cast<bool>(RewardGrant::addBoost);
        switch (type) {
            case RewardType::Gold:
                return true;
            case RewardType::Life:
            case RewardType::InfinityLifeTime:
                return static_cast<bool>(LifeManager::Instance);
            default:
                return false;
        }
    } catch (const std::invalid_argument&) {
        // A type name that does not parse counts as not grantable, so Grant throws its own message
        // with the name in it.
        return false;
    }
}

void RewardGrant::Grant(const RewardItemData& reward) {
    if (!CanGrant(reward))
        throw std::invalid_argument("Cannot grant a reward of type '" + reward.str_reward_type() + "'");
    const RewardType type = TypeOf(reward);
    if (const std::optional<BoostType> booster = BoosterOf(type)) {
        addBoost(*booster, reward.count);
        return;
    }
    switch (type) {
        case RewardType::Gold:
            HeaderUIManager::AddCoin(reward.count, 0.5f);
            break;
        case RewardType::Life:
            LifeManager::Instance->AddEnergy(reward.count);
            break;
        // Only InfinityLifeTime gets here, since CanGrant has turned the other types away. A type
        // newly accepted there needs its own case here, or its count would be credited as
        // limitless seconds.
        default:
            LifeManager::Instance->AddLimitlessEnergyTime(reward.count);
            break;
    }
}
