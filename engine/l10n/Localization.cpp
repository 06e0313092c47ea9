/*
 * Loads one locale's string tables in a coroutine and serves lookups from them. SelectLocaleAsync
 * builds the new set in a local map and installs it in one step, so the previous tables keep
 * answering while ready is false. The generation counter decides which of several overlapping
 * selections may install its result.
 */
#include "engine/l10n/Localization.h"

#include <cassert>

#include "engine/assets/AssetSystem.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
using Entries = std::map<std::string, std::string, std::less<>>;
}

Localization::Localization(std::vector<std::string> names) : tableNames(std::move(names)) {
    assert(current == nullptr && "one Localization at a time");
    current = this;
}

Localization::~Localization() {
    if (current == this) current = nullptr;
}

const std::vector<Locale>& Localization::AvailableLocales() {
    static const std::vector<Locale> locales = {
        {"ar", "Arabic"},  {"zh", "Chinese"},    {"en", "English"},
        {"fr", "French"},  {"id", "Indonesian"}, {"pt", "Portuguese"},
        {"es", "Spanish"}, {"th", "Thai"},       {"vi", "Vietnamese"},
    };
    return locales;
}

int Localization::IndexOf(std::string_view code) {
    const auto& all = AvailableLocales();
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i].code == code) return static_cast<int>(i);
    return -1;
}

const Locale* Localization::SelectedLocale() const {
    return selected < 0 ? nullptr : &AvailableLocales()[static_cast<size_t>(selected)];
}

Task<void> Localization::SelectLocaleAsync(int index) {
    // Checked before the generation moves on, so a bad index does not cancel a load already under
    // way.
    if (index < 0 || index >= static_cast<int>(AvailableLocales().size())) {
        Log::Format("Localization: no locale at position {}; keeping the current one", index);
        co_return;
    }
    // If locale 2 is requested and then 3 before it finishes, the first call holds 1 while
    // generation is 2, and it stops at the check after loading.
    const int mine = ++generation;
    ready = false;
    const std::string code = AvailableLocales()[static_cast<size_t>(index)].code;
    std::map<std::string, StringTable, std::less<>> loaded;
    for (const std::string& name : tableNames) {
        std::string address = "Assets/Localization/" + name + "/" + code + ".json";
        Entries entries;
        try {
            entries =
                co_await AssetSystem::LoadRecordAsync<Entries>(address, {}, "Localization: cannot load ");
        } catch (const std::exception&) {
            // Logged by the load; the table stays empty so lookups report missing keys instead of failing.
        }
        loaded.emplace(name, StringTable(name, code, std::move(entries)));
    }
    // ready stays as it is here; the later selection sets it when its own tables are in.
    if (mine != generation) co_return;  // a later selection took over
    // Replaces the old tables, so pointers from GetTable or GetEntry must not be kept across a
    // locale change.
    tables = std::move(loaded);
    selected = index;
    ready = true;
    // Raised last, so listeners already see the new tables, index and ready flag.
    selectedLocaleChanged.Invoke();
}

const StringTable* Localization::GetTable(std::string_view table) const {
    auto it = tables.find(table);
    return it == tables.end() ? nullptr : &it->second;
}

const std::string* Localization::GetEntry(std::string_view table, std::string_view key) const {
    const StringTable* t = GetTable(table);
    return t ? t->Find(key) : nullptr;
}

// Returns copies, ordered by table name and then by key, as the maps are sorted.
std::vector<std::string> Localization::AllTexts() const {
    std::vector<std::string> out;
    for (const auto& [name, table] : tables)
        for (const auto& [key, text] : table.Entries()) out.push_back(text);
    return out;
}

}  // namespace engine
