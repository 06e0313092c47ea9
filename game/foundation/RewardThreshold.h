#pragma once
// A reward track: steps, each with the progress it needs and the rewards it pays. RewardThreshold is the
// JSON form and the runtime track, IRewardThreshold the built-in form. The current step's index lives in
// the preferences under "RewardThreshold" + the caller's key, not in the record, so any copy of a track
// reaches the same index. The track counts no progress: a consumer compares its own counter with the
// current step, subtracts the requirement when it pays the step (keeping the surplus) and advances.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/foundation/RewardItemData.h"

struct RewardThresholdNode {
    int id = 0;
    int requiredThreshold = 0;
    std::vector<RewardItemData> rewardItemData;

    // The count of the first "Gold" entry; 0 when the step pays no coins.
    int TotalGoldReward() const;
    bool IsThresholdReached(int currentThreshold) const { return currentThreshold >= requiredThreshold; }
};

struct IRewardThreshold {
    std::vector<RewardThresholdNode> rewardThresholdNode;
};

struct RewardThreshold {
    std::vector<RewardThresholdNode> rewardThresholdNode;

    // The local steps when json is empty, else the steps parsed from it. Throws the JSON reader's error
    // for a text that is not a track.
    void InitRewardThreshold(const std::string& json, const IRewardThreshold& local);
    void ApplyLocalIRewardThreshold(const IRewardThreshold& iRewardThreshold);

    // --- the saved step index; nothing bounds it, so past the last step it keeps growing
    static std::string IndexKey(const std::string& key) { return "RewardThreshold" + key; }
    // The step at the stored index (0 when none is stored); null when the index lies outside the steps.
    // Valid until the steps are next replaced.
    const RewardThresholdNode* GetCurrentRewardNode(const std::string& key) const;
    static int CurrentIndex(const std::string& key);
    static void Add1ToCurrentRewardNode(const std::string& key);
    static void SetCurrentRewardNode(const std::string& key, int value);

    // The remote track's steps, or empty with one log line naming key when the text does not parse or a
    // step needs less than 1, pays a negative count, an unknown reward type or more than six entries.
    // Known type names come back in their canonical spelling.
    static std::optional<std::vector<RewardThresholdNode>> ParseChecked(const std::string& json,
                                                                        const std::string& key);
};

NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(RewardThresholdNode, id, requiredThreshold, rewardItemData)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(RewardThreshold, rewardThresholdNode)
