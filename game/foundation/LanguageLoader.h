#pragma once
// Owns the current language: picks the device language on the first run, selects the matching locale of
// the string tables, announces each applied language, picks texts out of ZqLanguage records and reads the
// list of languages the settings offer. Lives on an object of the loading scene kept across scene loads; a
// later copy removes its own object. Main thread only.
#include <functional>
#include <optional>
#include <string>

#include "engine/events/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/task/Task.h"
#include "game/foundation/LanguageData.h"
#include "game/foundation/SystemLanguage.h"
#include "game/foundation/ZqLanguage.h"

class LanguageLoader : public engine::Component {
  public:
    static inline engine::Ref<LanguageLoader> Instance;
    static constexpr const char* FirstTimeKey = "firstTime";
    static constexpr const char* LanguageFile = "JsonData/languages";

    // Where the first run reads the device language; the desktop reads the process locale.
    static inline std::function<SystemLanguage()> deviceLanguage;

    std::optional<Languages> languages;  // unset while the language file is empty
    engine::Event<> languageChanged;     // a language was applied and its tables are in
    bool isLocaleLoaded = false;         // the start-up language has been applied

    // Selects the locale of Configs::CurrentLanguage (English for an unknown symbol) and announces it.
    void ApplyLanguage();
    // Waits until the tables are in, then raises languageChanged.
    engine::Task<void> SetLanguageStatus(std::string symbol = {});
    // The record's text in the current language; English for any other.
    static std::string GetLocalizeString(const ZqLanguage& text);
    // The list name of the current language; "English" when the list has none.
    std::string GetLanguageName() const;
    void SetSelectedLocale(int localeIndex);
    engine::Task<void> LoadLanguage();
    engine::Task<void> Initlocalizayion();

    // The symbol the first run takes for a device language.
    static std::string SymbolOf(SystemLanguage language);

  protected:
    void Awake() override;
    void Start() override;

  private:
    engine::Task<void> RunStart();

    engine::Task<void> startFlow;
    engine::Task<void> selectFlow;
    engine::Task<void> statusFlow;
};
