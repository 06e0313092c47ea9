/*
 * Keeps claimed rewards as a JSON array in one preference string, each entry holding a claim id,
 * an index and the reward. Open appends a claim's entries, Granted removes one as it is credited,
 * and GrantAll pays whatever is left. Each operation reads the whole list and writes it back, so
 * the preference is the only state shared between them.
 */
#include "game/events/PendingRewardGrants.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "game/events/RewardGrant.h"
#include "game/foundation/RewardType.h"
#include "game/foundation/TGlobal.h"

namespace {

constexpr const char* kNextClaimKey = "PendingRewardGrantsNext";

// An unreadable record is dropped with a log line: it cannot say what it owed.
nlohmann::json Read() {
    const std::string text = engine::Prefs::GetString(PendingRewardGrants::kKey, "");
    if (text.empty()) return nlohmann::json::array();
    // With exceptions off, bad text gives a discarded value, which is not an array and so falls
    // through to the log line, as does valid JSON of another kind.
    nlohmann::json list = nlohmann::json::parse(text, nullptr, false);
    if (list.is_array()) return list;
    engine::Log::Format("PendingRewardGrants: the saved record does not parse and is dropped: {}", text);
    return nlohmann::json::array();
}

void Write(const nlohmann::json& list) {
    if (list.empty())
        engine::Prefs::DeleteKey(PendingRewardGrants::kKey);
    else
        engine::Prefs::SetString(PendingRewardGrants::kKey, list.dump());
}

}  // namespace

int PendingRewardGrants::Open(const std::vector<RewardItemData>& entries) {
    // Ids count up from 0 and the counter is saved, so a claim made after a restart does not share
    // an id with entries left from before it.
    const int claim = engine::Prefs::GetInt(kNextClaimKey, 0);
    engine::Prefs::SetInt(kNextClaimKey, claim + 1);
    nlohmann::json list = Read();
    for (std::size_t i = 0; i < entries.size(); ++i)
        list.push_back({{"claim", claim}, {"index", i}, {"reward", entries[i]}});
    Write(list);
    return claim;
}

void PendingRewardGrants::Granted(int claim, int index) {
    nlohmann::json list = Read();
    // A pair that is not found changes nothing. The erase invalidates the iterator, so the loop is
    // left at once.
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->value("claim", -1) == claim && it->value("index", -1) == index) {
            list.erase(it);
            Write(list);
            return;
        }
}

int PendingRewardGrants::GrantAll() {
    int credited = 0;
    nlohmann::json kept = nlohmann::json::array();
    const nlohmann::json list = Read();
    // Example: of A, B and C, B cannot be credited now. A is credited while [B, C] is written, B
    // moves to kept, and C is credited while [B] is written.
    for (std::size_t i = 0; i < list.size(); ++i) {
        RewardType type = RewardType::None;
        RewardItemData reward;
        try {
            reward = list[i].at("reward").get<RewardItemData>();
            type = TGlobal::ParseEnum<RewardType>(reward.str_reward_type());
        } catch (const std::exception& e) {
            engine::Log::Format("PendingRewardGrants: an entry that names no reward is dropped ({})",
                                e.what());
        }
        // A type that grants nothing is neither kept nor credited; the batch below just writes the
        // list without it.
        const bool grants = RewardGrant::GrantsSomething(type);
        if (grants && !RewardGrant::CanGrant(type)) {
            kept.push_back(list[i]);
            continue;
        }
        nlohmann::json rest = kept;
        for (std::size_t j = i + 1; j < list.size(); ++j) rest.push_back(list[j]);
        engine::PrefsBatch batch;
        if (grants) RewardGrant::Grant(type, reward.count, reward.contact);
        Write(rest);
        // Only a committed batch counts as credited.
        if (batch.Commit() && grants) ++credited;
    }
    if (credited > 0)
        engine::Log::Format("PendingRewardGrants: {} rewards of an interrupted claim granted", credited);
    return credited;
}

std::size_t PendingRewardGrants::Count() {
    return Read().size();
}
