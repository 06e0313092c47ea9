/*
 * Cuts a POSIX locale name into a language code and a region or script part, decides Chinese by
 * that second part and looks other codes up in a small table.
 */
#include "game/foundation/SystemLanguage.h"

#include <string>

SystemLanguage SystemLanguageFromLocale(std::string_view locale) {
    // Without a '.' or '@' the search gives npos and the whole name is kept. "zh-Hant_TW.UTF-8"
    // ends up as lang "zh" and rest "Hant_TW".
    std::string s(locale.substr(0, locale.find_first_of(".@")));
    for (char& c : s) c = static_cast<char>(c == '-' ? '_' : c);
    std::string lang = s.substr(0, s.find('_'));
    std::string rest = s.size() > lang.size() ? s.substr(lang.size() + 1) : "";
    if (lang.empty() || lang == "C" || lang == "POSIX") return SystemLanguage::Unknown;
    if (lang == "zh") {
        // The script may stand anywhere in rest while a region must match it whole, so
        // "zh_Hant_CN" is Traditional.
        if (rest.find("Hant") != std::string::npos || rest == "TW" || rest == "HK" || rest == "MO")
            return SystemLanguage::ChineseTraditional;
        if (rest.find("Hans") != std::string::npos || rest == "CN" || rest == "SG")
            return SystemLanguage::ChineseSimplified;
        return SystemLanguage::Chinese;
    }
    struct Pair {
        const char* code;
        SystemLanguage language;
    };
    static constexpr Pair kLanguages[] = {
        {"ar", SystemLanguage::Arabic},     {"en", SystemLanguage::English},
        {"fr", SystemLanguage::French},     {"id", SystemLanguage::Indonesian},
        {"pt", SystemLanguage::Portuguese}, {"es", SystemLanguage::Spanish},
        {"th", SystemLanguage::Thai},       {"vi", SystemLanguage::Vietnamese}};
    for (const auto& p : kLanguages)
        if (lang == p.code) return p.language;
    return SystemLanguage::Other;
}
