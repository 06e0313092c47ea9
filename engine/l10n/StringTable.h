#pragma once
// One string table of one locale: keys to texts. A value type owned by the Localization.
#include <map>
#include <string>
#include <string_view>

namespace engine {

class StringTable {
  public:
    StringTable() = default;
    StringTable(std::string name, std::string locale, std::map<std::string, std::string, std::less<>> entries)
        : name(std::move(name)), locale(std::move(locale)), entries(std::move(entries)) {}

    const std::string& GetName() const { return name; }
    const std::string& GetLocale() const { return locale; }
    // The text of key, or null when the table has no such entry. O(log entries).
    const std::string* Find(std::string_view key) const {
        auto it = entries.find(key);
        return it == entries.end() ? nullptr : &it->second;
    }
    std::size_t Size() const { return entries.size(); }
    const std::map<std::string, std::string, std::less<>>& Entries() const { return entries; }

  private:
    std::string name;
    std::string locale;
    std::map<std::string, std::string, std::less<>> entries;
};

}  // namespace engine
