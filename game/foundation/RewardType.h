#pragma once
// What a reward entry grants; the member names are the reward type texts of the data files and the names
// of the reward icons.
#include <array>
#include <string_view>

#include "game/foundation/EnumNames.h"

enum class RewardType {
    None = 0,
    Gold = 1,
    Item = 2,
    Boost_Magnet = 3,
    Boost_Undo = 4,
    Boost_Freeze = 5,
    Boost_Fan = 6,
    Boost_Airplane = 7,
    Boost_MegaClock = 8,
    InfinityLifeTime = 9,
    Life = 10,
    X2_Crown = 11,
};

constexpr std::array<EnumMember<RewardType>, 12> EnumMembers(RewardType) {
    return {{{"None", RewardType::None},
             {"Gold", RewardType::Gold},
             {"Item", RewardType::Item},
             {"Boost_Magnet", RewardType::Boost_Magnet},
             {"Boost_Undo", RewardType::Boost_Undo},
             {"Boost_Freeze", RewardType::Boost_Freeze},
             {"Boost_Fan", RewardType::Boost_Fan},
             {"Boost_Airplane", RewardType::Boost_Airplane},
             {"Boost_MegaClock", RewardType::Boost_MegaClock},
             {"InfinityLifeTime", RewardType::InfinityLifeTime},
             {"Life", RewardType::Life},
             {"X2_Crown", RewardType::X2_Crown}}};
}
