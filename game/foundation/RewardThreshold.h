#pragma once
// A reward track: steps, each with the progress it needs and the rewards it pays. RewardThreshold is the
// JSON form and the runtime track, IRewardThreshold the built-in form. Plain records; a track's step index
// and payouts come with the events that use it.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/foundation/RewardItemData.h"

struct RewardThresholdNode {
    int id = 0;
    int requiredThreshold = 0;
    std::vector<RewardItemData> rewardItemData;
};

struct IRewardThreshold {
    std::vector<RewardThresholdNode> rewardThresholdNode;
};

struct RewardThreshold {
    std::vector<RewardThresholdNode> rewardThresholdNode;

    // The local steps when json is empty, else the steps parsed from it. Throws the JSON reader's error
    // for a text that is not a track.
    void InitRewardThreshold(const std::string& json, const IRewardThreshold& local);

    // The remote track's steps, or empty with one log line naming key when the text does not parse or a
    // step needs less than 1, pays a negative count, an unknown reward type or more than six entries.
    // Known type names come back in their canonical spelling.
    static std::optional<std::vector<RewardThresholdNode>> ParseChecked(const std::string& json,
                                                                        const std::string& key);
};

NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(RewardThresholdNode, id, requiredThreshold, rewardItemData)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(RewardThreshold, rewardThresholdNode)
