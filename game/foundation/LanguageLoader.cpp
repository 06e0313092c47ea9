/*
 * Chooses the game's language at startup and applies it to the localization system and the fonts.
 * Start runs RunStart, which loads the language list and then starts Initlocalizayion; that waits
 * for the localization system, picks a language on the first run and calls ApplyLanguage.
 * Configs::CurrentLanguage holds the symbol that the text and name lookups read. Listeners of
 * languageChanged are told once the localization reports ready.
 */
#include "game/foundation/LanguageLoader.h"

#include <cstdlib>
#include <exception>

#include "engine/assets/AssetSystem.h"
#include "engine/assets/JsonAsset.h"
#include "engine/core/Log.h"
#include "engine/l10n/Localization.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/task/Awaitables.h"
#include "game/foundation/Configs.h"
#include "game/foundation/TextFontManager.h"

namespace {

// Locale index used when the current symbol has no locale; it depends on the order of the locale
// list.
constexpr int EnglishPosition = 2;

// Checks the variables in the POSIX order of precedence; an empty one counts as unset.
SystemLanguage ProcessLanguage() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* value = std::getenv(name); value && *value) return SystemLanguageFromLocale(value);
    return SystemLanguage::Unknown;
}

bool PlatformInitialised() {
    return engine::Localization::Current() != nullptr;
}

}  // namespace

// Languages outside this list, Unknown included, become "en".
std::string LanguageLoader::SymbolOf(SystemLanguage language) {
    switch (language) {
        case SystemLanguage::Arabic:
            return "ar";
        case SystemLanguage::French:
            return "fr";
        case SystemLanguage::Indonesian:
            return "id";
        case SystemLanguage::Portuguese:
            return "pt";
        case SystemLanguage::Spanish:
            return "es";
        case SystemLanguage::Thai:
            return "th";
        case SystemLanguage::Vietnamese:
            return "vi";
        case SystemLanguage::ChineseTraditional:
            return "zh";
        default:
            return "en";
    }
}

void LanguageLoader::Awake() {
    // The first loader stays; a later duplicate destroys its own object and leaves Instance alone.
    if (Instance && Instance.Get() != this) {
        engine::Destroy(GetGameObject());
        return;
    }
    Instance = this;
    engine::DontDestroyOnLoad(GetTransform().Root().GetGameObject());
}

void LanguageLoader::Start() {
    startFlow = RunStart();
}

engine::Task<void> LanguageLoader::RunStart() {
    engine::Ref<LanguageLoader> self(this);
    isLocaleLoaded = false;
    co_await LoadLanguage();
    if (!self) co_return;
    Initlocalizayion().Forget();
}

engine::Task<void> LanguageLoader::LoadLanguage() {
    engine::AssetSystem* assets = engine::AssetSystem::Current();
    std::shared_ptr<std::string> text = assets ? assets->LoadResource<std::string>(LanguageFile) : nullptr;
    // A missing or empty list does not stop startup: languages is left as it was and the flow goes
    // on.
    if (!text || text->empty()) co_return;
    try {
        // The text is wrapped to fit Languages, so a bare array such as [{"id":1}] becomes
        // {"values":[{"id":1}]}.
        nlohmann::json json = engine::JsonAsset::Parse("{\"values\":" + *text + "}", LanguageFile);
        languages = engine::JsonAsset::ToRecord<Languages>(json, LanguageFile);
    } catch (const std::exception& e) {
        engine::Log::Write(std::string("LoadLanguage: ") + e.what());
    }
}

engine::Task<void> LanguageLoader::Initlocalizayion() {
    engine::Ref<LanguageLoader> self(this);
    co_await engine::WaitUntil(PlatformInitialised);
    if (!self) co_return;
    // Only the key's presence matters, not its value. The device language is consulted on the
    // first run alone; later runs leave CurrentLanguage as it is.
    if (!engine::Prefs::HasKey(FirstTimeKey)) {
        engine::Prefs::SetInt(FirstTimeKey, 0);
        Configs::CurrentLanguage = SymbolOf(deviceLanguage ? deviceLanguage() : ProcessLanguage());
    }
    ApplyLanguage();
    if (TextFontManager* fonts = TextFontManager::Instance()) {
        if (Configs::CurrentLanguage.Get() == "zh")
            fonts->LoadNotoSanFallBackFont();
        else
            fonts->RemoveNotoSanFallBackFont();
    } else {
        engine::Log::Write(
            "Initlocalizayion: no TextFontManager in the scene; the fallback font is unchanged");
    }
    // Set without waiting for the locale switch or languageChanged, whose tasks may still be
    // running.
    isLocaleLoaded = true;
}

void LanguageLoader::ApplyLanguage() {
    engine::Localization* l10n = engine::Localization::Current();
    engine::Log::Format("XXX localization initialized {}", l10n ? "True" : "False");
    engine::Log::Format("XXX locale count{}", engine::Localization::AvailableLocales().size());
    const std::string symbol = Configs::CurrentLanguage;
    if (symbol == "vi") engine::Log::Write("xxx VI");
    int position = engine::Localization::IndexOf(symbol);
    SetSelectedLocale(position < 0 ? EnglishPosition : position);
    // The selection is requested first, so the readiness wait in SetLanguageStatus starts after
    // it.
    statusFlow = SetLanguageStatus(symbol);
}

void LanguageLoader::SetSelectedLocale(int localeIndex) {
    if (engine::Localization* l10n = engine::Localization::Current())
        selectFlow = l10n->SelectLocaleAsync(localeIndex);
}

engine::Task<void> LanguageLoader::SetLanguageStatus(std::string) {
    engine::Ref<LanguageLoader> self(this);
    co_await engine::WaitUntil(
        [] { return engine::Localization::Current() && engine::Localization::Current()->IsReady(); });
    if (!self) co_return;
    languageChanged.Invoke();
}

// A symbol without a branch gives the English text; an empty translation is returned as it is,
// with no fallback.
std::string LanguageLoader::GetLocalizeString(const ZqLanguage& text) {
    const std::string symbol = Configs::CurrentLanguage;
    if (symbol == "zh") return text.zh;
    if (symbol == "pt") return text.pt;
    if (symbol == "fr") return text.fr;
    if (symbol == "es") return text.es;
    if (symbol == "vi") return text.vi;
    if (symbol == "ar") return text.ar;
    if (symbol == "id") return text.id;
    if (symbol == "th") return text.th;
    return text.en;
}

std::string LanguageLoader::GetLanguageName() const {
    const std::string symbol = Configs::CurrentLanguage;
    // The first entry with the symbol wins; with no list loaded or no match the name is "English".
    if (languages)
        for (const auto& entry : languages->values)
            if (entry.symbol == symbol) return entry.name;
    return "English";
}
