/*
 * Maps booster names to their enum values, keeps each booster's flags and free-use time in
 * preferences, and checks a remote booster table before it is used. Entries hold only the name, so
 * state is shared by every BoostInfo with the same name. Most methods go through boostType, which
 * throws for an unknown name; ParseChecked refuses such names up front.
 */
#include "game/foundation/BoostData.h"

#include <algorithm>

#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "game/foundation/Configs.h"
#include "game/foundation/TGlobal.h"

namespace {

bool IsBoosterName(const std::string& name) {
    const auto members = EnumMembers(BoostType{});
    return std::any_of(members.begin(), members.end(), [&](const auto& m) { return m.name == name; });
}

bool Has(const std::vector<BoostInfo>& list, const char* name) {
    return std::any_of(list.begin(), list.end(), [&](const BoostInfo& b) { return b.boost_name == name; });
}

// The readers test only whether the key exists, so false must delete it; a stored 0 would still
// read as true.
void SetPresence(const std::string& key, bool value) {
    if (value)
        engine::Prefs::SetInt(key, 1);
    else
        engine::Prefs::DeleteKey(key);
}

}  // namespace

BoostType BoostInfo::boostType() const {
    for (const auto& m : EnumMembers(BoostType{}))
        if (m.name == boost_name) return m.value;
    throw std::invalid_argument("\"" + boost_name + "\" is not a booster");
}

RewardType BoostInfo::rewardType() const {
    // The two enums are joined by name: "Magnet" becomes "Boost_Magnet". A booster without such a
    // reward type throws below.
    const std::string name = "Boost_" + std::string(EnumName(boostType()));
    for (const auto& m : EnumMembers(RewardType{}))
        if (m.name == name) return m.value;
    throw std::invalid_argument("\"" + name + "\" is not a reward type");
}

bool BoostInfo::IsUsedFree() const {
    return engine::Prefs::HasKey("IsUsedFree" + std::string(EnumName(boostType())));
}

void BoostInfo::SetIsUsedFree(bool value) const {
    SetPresence("IsUsedFree" + std::string(EnumName(boostType())), value);
}

bool BoostInfo::is_active() const {
    // Uses the raw name, so unlike IsUsedFree it does not throw for an unknown booster.
    return engine::Prefs::HasKey("is_active" + boost_name);
}

void BoostInfo::SetIsActive(bool value) const {
    SetPresence("is_active" + boost_name, value);
}

int BoostInfo::GetCurrentFreeTime() const {
    const std::string name(EnumName(boostType()));
    const std::string freeKey = "FreeTime" + name, stampKey = "UnixTimeAddFree" + name;
    const std::int64_t stamp = engine::Prefs::GetInt64(stampKey, 0);
    const std::int64_t now = TGlobal::GetUnixTime();
    // A stamp further ahead of the clock than the threshold, as after the clock is set back, voids
    // the free time.
    if (stamp - now <= Configs::time_checker_threshold) {
        const std::int64_t granted = engine::Prefs::GetInt(freeKey, 0);
        // With 900 s granted at 10000 and now at 10300, 600 s are left. At exactly 900 s elapsed
        // the time is over.
        if (granted > now - stamp) return static_cast<int>(granted - (now - stamp));
    }
    // Reading has a side effect: expired, voided or never granted time is written back as zero.
    engine::Prefs::SetInt(freeKey, 0);
    engine::Prefs::SetInt64(stampKey, 0);
    return 0;
}

void BoostInfo::AddFreeTime(int seconds) const {
    const std::string name(EnumName(boostType()));
    // Must be read before the stamp is renewed, or the seconds already used would come back.
    // Adding 900 with 600 left stores 1500, counted from now.
    const int left = GetCurrentFreeTime();
    engine::Prefs::SetInt("FreeTime" + name, seconds + left);
    engine::Prefs::SetInt64("UnixTimeAddFree" + name, TGlobal::GetUnixTime());
}

std::optional<BoostData> BoostData::ParseChecked(const std::string& json) {
    BoostData data;
    try {
        // Malformed text and fields of the wrong type both throw here and end in the same
        // fallback.
        data = nlohmann::json::parse(json).get<BoostData>();
    } catch (const std::exception& e) {
        engine::Log::Format("Remote \"boost_data\" does not parse ({}); the built-in booster table is used",
                            e.what());
        return std::nullopt;
    }
    // Holds the first problem found; each later check is skipped once it is set, so the log names
    // one cause.
    std::string fault;
    for (const auto* list : {&data.boost, &data.mega_boost})
        for (const BoostInfo& b : *list)
            if (fault.empty() && !IsBoosterName(b.boost_name))
                fault = "unknown booster \"" + b.boost_name + "\"";
    // Either list may hold the entry; only its absence from both is refused.
    if (fault.empty() && !Has(data.mega_boost, "Airplane") && !Has(data.boost, "Airplane"))
        fault = "no Airplane entry";
    if (fault.empty() && !Has(data.mega_boost, "MegaClock") && !Has(data.boost, "MegaClock"))
        fault = "no MegaClock entry";
    if (fault.empty() && data.mega_boost.size() < 2) fault = "fewer than two level-start entries";
    if (!fault.empty()) {
        engine::Log::Format("Remote \"boost_data\" refused ({}); the built-in booster table is used", fault);
        return std::nullopt;
    }
    return data;
}
