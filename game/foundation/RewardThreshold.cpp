#include "game/foundation/RewardThreshold.h"

#include "engine/core/Log.h"
#include "game/foundation/RewardType.h"
#include "game/foundation/TGlobal.h"

namespace {

// A chest step pays at most one entry per reward cell of its popup.
constexpr std::size_t kMaxEntriesPerStep = 6;

}  // namespace

void RewardThreshold::InitRewardThreshold(const std::string& json, const IRewardThreshold& local) {
    if (json.empty()) {
        rewardThresholdNode = local.rewardThresholdNode;
        return;
    }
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
        if (step.requiredThreshold < 1) fault = "a step needs less than 1";
        if (step.rewardItemData.size() > kMaxEntriesPerStep) fault = "a step pays more than six entries";
        for (RewardItemData& item : step.rewardItemData) {
            if (!fault.empty()) break;
            if (item.count < 0) fault = "a negative count";
            try {
                item.icon = std::string(EnumName(TGlobal::ParseEnum<RewardType>(item.icon)));
            } catch (const std::invalid_argument&) {
                fault = "unknown reward type \"" + item.icon + "\"";
            }
        }
    }
    if (!fault.empty()) {
        engine::Log::Format("Remote \"{}\" refused ({}); the built-in track is used", key, fault);
        return std::nullopt;
    }
    return steps;
}
