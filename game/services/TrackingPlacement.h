/*
 * Pairs each placement's fixed number with the text it is sent under, so that a placement can be
 * passed as a typed value and named through its table.
 */
#pragma once
// Advert and analytics placements; sent by the name of their value. The values the level flows use.
#include <array>

#include "game/foundation/EnumNames.h"

// The numbers are written out and have gaps, so adding an entry between two others does not
// renumber those after it.
enum class TrackingPlacement {
    unknown = 0,
    not_enough_coin_buy_booster_normal = 8,
    not_enough_coin_extra_space_normal = 9,
    not_enough_coin_extra_time_normal = 10,
    normal_buy_booster = 12,
    normal_clear_space = 13,
    normal_extra_time = 14,
    quit_game = 22,
    out_of_space_close = 23,
    time_out_close = 24,
    level_failed_close = 25,
    continue_game = 26,
    try_again_level = 27,
    free_gift = 31,
};

// The unnamed parameter only selects this overload by its type; its value is not read. A new
// placement needs a row here as well as its enumerator, and the array size of 14 raised to match,
// as a surplus row does not compile.
constexpr std::array<EnumMember<TrackingPlacement>, 14> EnumMembers(TrackingPlacement) {
    return {{{"unknown", TrackingPlacement::unknown},
             {"not_enough_coin_buy_booster_normal", TrackingPlacement::not_enough_coin_buy_booster_normal},
             {"not_enough_coin_extra_space_normal", TrackingPlacement::not_enough_coin_extra_space_normal},
             {"not_enough_coin_extra_time_normal", TrackingPlacement::not_enough_coin_extra_time_normal},
             {"normal_buy_booster", TrackingPlacement::normal_buy_booster},
             {"normal_clear_space", TrackingPlacement::normal_clear_space},
             {"normal_extra_time", TrackingPlacement::normal_extra_time},
             {"quit_game", TrackingPlacement::quit_game},
             {"out_of_space_close", TrackingPlacement::out_of_space_close},
             {"time_out_close", TrackingPlacement::time_out_close},
             {"level_failed_close", TrackingPlacement::level_failed_close},
             {"continue_game", TrackingPlacement::continue_game},
             {"try_again_level", TrackingPlacement::try_again_level},
             {"free_gift", TrackingPlacement::free_gift}}};
}
