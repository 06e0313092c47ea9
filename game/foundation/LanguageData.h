#pragma once
// The languages offered in the settings, from the built-in list "JsonData/languages".
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

struct LanguageData {
    int id = 0;
    std::string name;    // shown in the language list
    std::string symbol;  // "ar", "zh", "en", ...
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(LanguageData, id, name, symbol)

struct Languages {
    std::vector<LanguageData> values;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(Languages, values)
