#pragma once
// The free-gift data file: the levels after whose win a gift is offered and the packs to choose from.
// Plain records named by their JSON keys.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

struct Pack {
    std::string type;  // a RewardType name, also the reward's icon
    int amount = 0;    // count, or seconds for timed rewards
};

struct DataFreeGift {
    std::vector<Pack> pack;
};

struct LevelDataFreeGift {
    std::vector<int> level_free_gift;  // 1-based level numbers
    std::vector<DataFreeGift> data_free_gift;
};

NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(Pack, type, amount)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(DataFreeGift, pack)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(LevelDataFreeGift, level_free_gift, data_free_gift)
