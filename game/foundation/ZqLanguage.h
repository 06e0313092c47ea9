#pragma once
// One text in the nine languages, as data files carry it (booster descriptions, pack names, chapter and
// dialogue lines). A plain value; reads as JSON with the language symbols as keys.
#include <string>

#include <nlohmann/json.hpp>

struct ZqLanguage {
    std::string zh;
    std::string pt;
    std::string fr;
    std::string es;
    std::string vi;
    std::string en;
    std::string ar;
    std::string id;
    std::string th;

    // The text of the current language; English for any other.
    std::string GetText() const;
};

NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(ZqLanguage, zh, pt, fr, es, vi, en, ar, id, th)
