#pragma once
// The string-table localisation: the nine locales in their fixed order, the selected one, and its tables,
// read from "Assets/Localization/<table>/<locale code>.json" (an object of key to text). Selecting a locale
// loads its tables on later frames; IsReady() turns true once they are in, even when one failed to load
// (that table is then empty, with a log line). Owned by the runtime, one at a time (Current()). Main thread.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/events/Event.h"
#include "engine/l10n/StringTable.h"
#include "engine/task/Task.h"

namespace engine {

struct Locale {
    std::string code;  // "ar", "zh", ...
    std::string name;  // English name, for logs and debug panels
};

class Localization {
  public:
    explicit Localization(std::vector<std::string> tableNames = {"Zorv", "Events", "StoryIntro",
                                                                 "LocalVariable"});
    ~Localization();
    Localization(const Localization&) = delete;
    Localization& operator=(const Localization&) = delete;

    static Localization* Current() { return current; }

    // ar, zh, en, fr, id, pt, es, th, vi: positions never change.
    static const std::vector<Locale>& AvailableLocales();
    // Position of a code in AvailableLocales, or -1.
    static int IndexOf(std::string_view code);

    int SelectedIndex() const { return selected; }
    const Locale* SelectedLocale() const;
    // Loads the locale's tables and then raises selectedLocaleChanged. An index out of range logs and keeps
    // the current locale. A newer selection wins over one still loading.
    Task<void> SelectLocaleAsync(int index);
    bool IsReady() const { return ready; }

    // A table of the selected locale; null before it is loaded or for an unknown name.
    const StringTable* GetTable(std::string_view table) const;
    // The entry's text, or null.
    const std::string* GetEntry(std::string_view table, std::string_view key) const;
    // Every text of the selected locale's tables, table by table.
    std::vector<std::string> AllTexts() const;

    Event<> selectedLocaleChanged;

  private:
    std::vector<std::string> tableNames;
    std::map<std::string, StringTable, std::less<>> tables;
    int selected = -1;
    int generation = 0;  // moves on with each selection, so a stale load does not land
    bool ready = false;
    static inline Localization* current = nullptr;
};

}  // namespace engine
