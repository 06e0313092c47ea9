#pragma once
// The device's language as the first run reads it.
#include <string_view>

enum class SystemLanguage {
    Unknown,
    Arabic,
    Chinese,  // unspecified script
    ChineseSimplified,
    ChineseTraditional,
    English,
    French,
    Indonesian,
    Portuguese,
    Spanish,
    Thai,
    Vietnamese,
    Other,
};

// From a POSIX locale name ("zh_TW.UTF-8", "fr_FR", "pt_BR@euro"); Chinese is Traditional for Taiwan, Hong
// Kong, Macau and the Hant script, Simplified for mainland China, Singapore and the Hans script.
SystemLanguage SystemLanguageFromLocale(std::string_view locale);
