/*
 * Turns a reward type and count into a credit with the manager that owns it: coins, lives, free
 * double crowns or boosters. GrantsSomething looks at the type alone, while CanGrant also asks
 * whether the needed manager exists at this moment, so its answer can change between calls. Both
 * Grant overloads test CanGrant before they touch a manager.
 */
#include "game/events/RewardGrant.h"

#include <stdexcept>

#include "engine/core/Log.h"
#include "game/economy/HeaderUIManager.h"
#include "game/economy/LifeManager.h"
#include "game/foundation/BoostType.h"
#include "game/foundation/RewardManager.h"
#include "game/foundation/TGlobal.h"
#include "game/level_screens/BoostManager.h"

namespace {

// The two enumerations list the level-start boosters in opposite order, so the mapping goes by kind.
bool BoosterOf(RewardType type, BoostType& out) {
    // out is written only when the result is true; for other types the caller's value stays as it
    // was.
    switch (type) {
        case RewardType::Boost_Magnet:
            out = BoostType::Magnet;
            return true;
        case RewardType::Boost_Undo:
            out = BoostType::Undo;
            return true;
        case RewardType::Boost_Freeze:
            out = BoostType::Freeze;
            return true;
        case RewardType::Boost_Fan:
            out = BoostType::Fan;
            return true;
        case RewardType::Boost_Airplane:
            out = BoostType::Airplane;
            return true;
        case RewardType::Boost_MegaClock:
            out = BoostType::MegaClock;
            return true;
        default:
            return false;
    }
}

// Dereferences the booster manager without a test, so CanGrant must have returned true first.
void GrantBooster(BoostType kind, int count, std::string_view contact) {
    BoostManager& boosts = *BoostManager::Instance();
    // Airplane with a count of 600 and contact "s" adds 600 seconds of free use. Without "s", or
    // for a kind other than these two, the count is a number of boosters.
    const bool timed = contact == "s" && (kind == BoostType::Airplane || kind == BoostType::MegaClock);
    if (!timed) {
        boosts.AddBoost(kind, count);
        return;
    }
    if (const BoostInfo* info = boosts.GetBoost(kind))
        info->AddFreeTime(count);
    else
        engine::Log::Format("RewardGrant: the booster table has no {}; {} s of free use not granted",
                            EnumName(kind), count);
}

}  // namespace

bool RewardGrant::GrantsSomething(RewardType type) {
    // Both ends of the range count, so the answer depends on the order of the enumeration: a type
    // placed outside Gold to X2_Crown grants nothing.
    return type != RewardType::Item && static_cast<int>(type) >= static_cast<int>(RewardType::Gold) &&
           static_cast<int>(type) <= static_cast<int>(RewardType::X2_Crown);
}

bool RewardGrant::CanGrant(RewardType type) {
    BoostType kind{};
    if (BoosterOf(type, kind)) return BoostManager::Instance() != nullptr;
    switch (type) {
        case RewardType::Gold:
        case RewardType::X2_Crown:
            // These two are credited through static calls, so no instance is needed.
            return true;
        case RewardType::Life:
        case RewardType::InfinityLifeTime:
            return static_cast<bool>(LifeManager::Instance);
        default:
            return false;
    }
}

bool RewardGrant::CanGrant(const RewardItemData& reward) {
    try {
        return CanGrant(TGlobal::ParseEnum<RewardType>(reward.str_reward_type()));
    } catch (const std::invalid_argument&) {
        // An unknown type name is a plain no here. Other exceptions pass through.
        return false;
    }
}

void RewardGrant::Grant(const RewardItemData& reward) {
    // This overload throws on a reward it cannot grant, while the one taking a type returns
    // silently; a caller of that one has to ask CanGrant to know whether anything was credited.
    if (!CanGrant(reward))
        throw std::invalid_argument("Cannot grant a reward of type '" + reward.str_reward_type() + "'");
    Grant(TGlobal::ParseEnum<RewardType>(reward.str_reward_type()), reward.count, reward.contact);
}

void RewardGrant::Grant(RewardType type, int count, std::string_view contact) {
    // Guards the manager instances dereferenced below.
    if (!CanGrant(type)) return;
    BoostType kind{};
    if (BoosterOf(type, kind)) {
        GrantBooster(kind, count, contact);
        return;
    }
    switch (type) {
        case RewardType::Gold:
            HeaderUIManager::AddCoin(count, 0.5f);
            break;
        case RewardType::Life:
            LifeManager::Instance->AddEnergy(count);
            break;
        case RewardType::InfinityLifeTime:
            LifeManager::Instance->AddLimitlessEnergyTime(count);
            break;
        case RewardType::X2_Crown:
            RewardManager::AddFreeX2Crown(count);
            break;
        default:
            break;
    }
}
