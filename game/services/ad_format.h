#pragma once
// The kind of advert an analytics record describes; sent by the name of its value.
#include <array>

#include "game/foundation/EnumNames.h"

enum class ad_format { Rewarded_value = 0, Interstitial = 1, Banner = 2 };

constexpr std::array<EnumMember<ad_format>, 3> EnumMembers(ad_format) {
    return {{{"Rewarded_value", ad_format::Rewarded_value},
             {"Interstitial", ad_format::Interstitial},
             {"Banner", ad_format::Banner}}};
}
