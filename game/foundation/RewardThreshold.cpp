/*
 * Reads a reward track from JSON or the built-in steps, and finds the current step through an
 * index kept in the preferences. InitRewardThreshold takes its text as it comes, while
 * ParseChecked also tests the contents and reports a bad track by returning nothing. Both replace
 * or return whole lists of steps, and neither touches the saved index.
 */
#include "game/foundation/RewardThreshold.h"

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "game/foundation/RewardType.h"
#include "game/foundation/TGlobal.h"

namespace {

// A chest step pays at most one entry per reward cell of its popup.
constexpr std::size_t kMaxEntriesPerStep = 6;

}  // namespace

int RewardThresholdNode::TotalGoldReward() const {
    for (const RewardItemData& item : rewardItemData)
        if (item.str_reward_type() == "Gold") return item.count;
    return 0;
}

void RewardThreshold::ApplyLocalIRewardThreshold(const IRewardThreshold& iRewardThreshold) {
    rewardThresholdNode = iRewardThreshold.rewardThresholdNode;
}

int RewardThreshold::CurrentIndex(const std::string& key) {
    return engine::Prefs::GetInt(IndexKey(key), 0);
}

const RewardThresholdNode* RewardThreshold::GetCurrentRewardNode(const std::string& key) const {
    // With three steps, indices 0 to 2 give a step; 3, reached by advancing past the last, gives
    // null.
    const int index = CurrentIndex(key);
    if (index < 0 || static_cast<std::size_t>(index) >= rewardThresholdNode.size()) return nullptr;
    return &rewardThresholdNode[static_cast<std::size_t>(index)];
}

void RewardThreshold::Add1ToCurrentRewardNode(const std::string& key) {
    SetCurrentRewardNode(key, CurrentIndex(key) + 1);
}

void RewardThreshold::SetCurrentRewardNode(const std::string& key, int value) {
    engine::Prefs::SetInt(IndexKey(key), value);
}

void RewardThreshold::InitRewardThreshold(const std::string& json, const IRewardThreshold& local) {
    if (json.empty()) {
        ApplyLocalIRewardThreshold(local);
        return;
    }
    // Parsing finishes before the assignment, so a text that throws leaves the previous steps in
    // place.
    rewardThresholdNode = nlohmann::json::parse(json).get<RewardThreshold>().rewardThresholdNode;
}

std::optional<std::vector<RewardThresholdNode>> RewardThreshold::ParseChecked(const std::string& json,
                                                                              const std::string& key) {
    std::vector<RewardThresholdNode> steps;
    std::string fault;
    try {
        steps = nlohmann::json::parse(json).get<RewardThreshold>().rewardThresholdNode;
    } catch (const std::exception& e) {
        fault = std::string("does not parse: ") + e.what();
    }
    for (RewardThresholdNode& step : steps) {
        if (!fault.empty()) break;
        // A missing requiredThreshold takes the JSON default of 0 and is therefore refused here
        // too.
        if (step.requiredThreshold < 1) fault = "a step needs less than 1";
        if (step.rewardItemData.size() > kMaxEntriesPerStep) fault = "a step pays more than six entries";
        for (RewardItemData& item : step.rewardItemData) {
            if (!fault.empty()) break;
            if (item.count < 0) fault = "a negative count";
            try {
                // Rewrites the name in the enum's spelling, so "gold" becomes "Gold";
                // TotalGoldReward compares the text exactly and would otherwise miss it.
                item.icon = std::string(EnumName(TGlobal::ParseEnum<RewardType>(item.icon)));
            } catch (const std::invalid_argument&) {
                fault = "unknown reward type \"" + item.icon + "\"";
            }
        }
    }
    // One fault refuses the whole track, so a caller never gets part of one.
    if (!fault.empty()) {
        engine::Log::Format("Remote \"{}\" refused ({}); the built-in track is used", key, fault);
        return std::nullopt;
    }
    return steps;
}
