#pragma once
// The booster table as the data carries it: the in-level boosters and the level-start ones, one entry each
// with its unlock level, starting count, texts and price. Plain records read from JSON; the member names are
// the JSON keys. A record sits here, under the start-up data and the boosters that both read it.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/foundation/BoostType.h"
#include "game/foundation/RewardType.h"
#include "game/foundation/ZqLanguage.h"

struct BoostInfo {
    std::string boost_name;  // a BoostType name
    int level_unlock = 0;    // 1-based level from which the booster is usable
    int default_number = 0;  // the count before its first change
    std::string description;
    ZqLanguage language_description;
    int price = 0;  // coins for a pack of three

    // --- computed from boost_name; throw std::invalid_argument when it names no booster
    BoostType boostType() const;
    RewardType rewardType() const;

    // --- saved state, read from and written to the preference store on every call
    // The free first use was spent.
    bool IsUsedFree() const;
    void SetIsUsedFree(bool value) const;
    // The unlock was announced.
    bool is_active() const;
    void SetIsActive(bool value) const;
    // Seconds of timed free use left; a stamp more than Configs::time_checker_threshold seconds ahead of the
    // clock (the clock was set back) voids the grant. Writes 0 to both keys when no grant is left.
    int GetCurrentFreeTime() const;
    // A new grant extends what is left of the running one.
    void AddFreeTime(int seconds) const;
};

struct BoostData {
    std::vector<BoostInfo> boost;       // in-level boosters, in search order
    std::vector<BoostInfo> mega_boost;  // level-start boosters, in the pre-level popup's order

    // The remote table, or empty with one log line when it does not parse or breaks the rules every reader
    // relies on: each boost_name one of the six boosters, Airplane and MegaClock present, at least two
    // level-start entries.
    static std::optional<BoostData> ParseChecked(const std::string& json);
};

NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(BoostInfo, boost_name, level_unlock, default_number,
                                                description, language_description, price)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(BoostData, boost, mega_boost)
