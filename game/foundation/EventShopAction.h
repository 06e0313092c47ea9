/*
 * Pairs each reason for opening a shop with the text that events carry. The switch spells the
 * names out by hand, so a new member needs its own case, and a renamed one needs its text changed
 * too.
 */
#pragma once
// Why a shop was opened or a coin purchase started; sent by name with shop events.
#include <string_view>

enum class EventShopAction {
    click_home = 0,
    click_add_home = 1,
    not_enough_coin_buy_life_home = 2,
    not_enough_coin_extra_space_normal = 3,
    not_enough_coin_extra_time_normal = 4,
    not_enough_coin_buy_booster_normal = 5,
};

constexpr std::string_view EventShopActionName(EventShopAction a) {
    switch (a) {
        case EventShopAction::click_home:
            return "click_home";
        case EventShopAction::click_add_home:
            return "click_add_home";
        case EventShopAction::not_enough_coin_buy_life_home:
            return "not_enough_coin_buy_life_home";
        case EventShopAction::not_enough_coin_extra_space_normal:
            return "not_enough_coin_extra_space_normal";
        case EventShopAction::not_enough_coin_extra_time_normal:
            return "not_enough_coin_extra_time_normal";
        case EventShopAction::not_enough_coin_buy_booster_normal:
            return "not_enough_coin_buy_booster_normal";
    }
    // Reached by a value outside the enumeration, such as 9 cast to it; it counts as click_home.
    return "click_home";
}
