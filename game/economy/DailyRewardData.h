#pragma once
// The seven rewards of the check-in, one per day in day order, as authored in the game's data (JSON at
// kAddress). A plain value.
#include <vector>

#include <nlohmann/json.hpp>

#include "game/foundation/RewardItemData.h"

struct DailyRewardData {
    static constexpr const char* kAddress = "Assets/ZorvResources/UI/DailyCheckin/DailyRewardData.json";
    std::vector<RewardItemData> data;
};

NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(DailyRewardData, data)
