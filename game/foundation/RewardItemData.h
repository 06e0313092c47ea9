#pragma once
// One reward entry as the data files carry it (level records, the check-in, gifts): the reward type's name in
// "icon" (also the name of its sprite), the count, and "s" in contact when the count is seconds. A plain
// value.
#include <string>

#include <nlohmann/json.hpp>

struct RewardItemData {
    std::string icon;     // a RewardType name; empty when the entry has no icon
    int count = 0;        // amount, or seconds when contact is "s"
    std::string contact;  // "s": count is seconds

    RewardItemData() = default;
    RewardItemData(std::string _str_reward_type, int _count)
        : icon(std::move(_str_reward_type)), count(_count) {}
    const std::string& str_reward_type() const { return icon; }
    const std::string& typeOfObject() const { return icon; }
};

NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(RewardItemData, icon, count, contact)
