#include "game/foundation/BoostData.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "game/foundation/BoostType.h"

namespace {

bool IsBoosterName(const std::string& name) {
    const auto members = EnumMembers(BoostType{});
    return std::any_of(members.begin(), members.end(), [&](const auto& m) { return m.name == name; });
}

bool Has(const std::vector<BoostInfo>& list, const char* name) {
    return std::any_of(list.begin(), list.end(), [&](const BoostInfo& b) { return b.boost_name == name; });
}

}  // namespace

std::optional<BoostData> BoostData::ParseChecked(const std::string& json) {
    BoostData data;
    try {
        data = nlohmann::json::parse(json).get<BoostData>();
    } catch (const std::exception& e) {
        engine::Log::Format("Remote \"boost_data\" does not parse ({}); the built-in booster table is used",
                            e.what());
        return std::nullopt;
    }
    std::string fault;
    for (const auto* list : {&data.boost, &data.mega_boost})
        for (const BoostInfo& b : *list)
            if (fault.empty() && !IsBoosterName(b.boost_name))
                fault = "unknown booster \"" + b.boost_name + "\"";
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
