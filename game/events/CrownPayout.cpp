/*
 * Pays road map steps in two stages. CollectAndPay spends crowns and stores the steps reached as
 * pending in Prefs; Grant later credits one of them by id and takes it off the list.
 * GrantAllPending settles whatever is still waiting.
 */
#include "game/events/CrownPayout.h"

#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "game/events/RewardGrant.h"
#include "game/foundation/Configs.h"

namespace {

void Store(const std::vector<RewardThresholdNode>& pending) {
    if (pending.empty())
        engine::Prefs::DeleteKey(CrownPayout::PendingKey);
    else
        engine::Prefs::SetString(CrownPayout::PendingKey, nlohmann::json(pending).dump());
}

}  // namespace

std::vector<RewardThresholdNode> CrownPayout::Pending() {
    const std::string text = engine::Prefs::GetString(PendingKey);
    if (text.empty()) return {};
    try {
        return nlohmann::json::parse(text).get<std::vector<RewardThresholdNode>>();
    } catch (const std::exception& e) {
        engine::Log::Format("CrownPayout: \"{}\" does not read ({}); its steps are dropped", PendingKey,
                            e.what());
        engine::Prefs::DeleteKey(PendingKey);
        return {};
    }
}

std::vector<RewardThresholdNode> CrownPayout::CollectAndPay(const std::vector<RewardThresholdNode>& steps) {
    std::vector<RewardThresholdNode> pending = Pending();
    std::vector<RewardThresholdNode> paid;
    int total = Configs::TotalCrownsCollected + Configs::CurrentCrownCollected;
    int index = Configs::CurrentRoadMapLevel;
    // With 7 crowns, index 0 and thresholds 3 and 5, step 0 is paid, 4 crowns remain, and 4 < 5
    // ends the loop at index 1.
    while (index >= 0 && index < static_cast<int>(steps.size())) {
        RewardThresholdNode step = steps[static_cast<std::size_t>(index)];
        if (total < step.requiredThreshold) break;
        total -= step.requiredThreshold;
        // The id becomes the step's position, which Grant searches for and NodeKey is joined with.
        step.id = index;
        paid.push_back(step);
        pending.push_back(step);
        ++index;
    }
    // The spent crowns and the pending steps belong together, so they are written in one batch.
    engine::PrefsBatch batch;
    Configs::TotalCrownsCollected = total;
    Configs::CurrentCrownCollected = 0;
    Configs::CurrentRoadMapLevel = index;
    Store(pending);
    batch.Commit();
    return paid;
}

void CrownPayout::Grant(int id) {
    std::vector<RewardThresholdNode> pending = Pending();
    for (auto it = pending.begin(); it != pending.end(); ++it) {
        // An id that is not pending falls through without effect, so granting the same step twice
        // pays once.
        if (it->id != id) continue;
        engine::PrefsBatch batch;
        if (!it->rewardItemData.empty()) {
            const RewardItemData& reward = it->rewardItemData.front();
            if (RewardGrant::CanGrant(reward))
                RewardGrant::Grant(reward);
            else
                engine::Log::Format("CrownPayout: step {} pays {}, which cannot be granted here", id,
                                    reward.icon);
        }
        engine::Prefs::SetInt(std::string(NodeKey) + std::to_string(id), 1);
        pending.erase(it);
        Store(pending);
        batch.Commit();
        // The erase made the iterator invalid, so the loop must not go on.
        return;
    }
}

void CrownPayout::GrantAllPending() {
    // Walks a copy, since each Grant rewrites the stored list.
    for (const RewardThresholdNode& step : Pending()) Grant(step.id);
}
