#pragma once
// The six boosters; the member names are the suffixes of the booster keys and the table's boost_name.
#include <array>

#include "game/foundation/EnumNames.h"

enum class BoostType { Magnet = 0, Undo = 1, Freeze = 2, Fan = 3, MegaClock = 4, Airplane = 5 };

constexpr std::array<EnumMember<BoostType>, 6> EnumMembers(BoostType) {
    return {{{"Magnet", BoostType::Magnet},
             {"Undo", BoostType::Undo},
             {"Freeze", BoostType::Freeze},
             {"Fan", BoostType::Fan},
             {"MegaClock", BoostType::MegaClock},
             {"Airplane", BoostType::Airplane}}};
}
