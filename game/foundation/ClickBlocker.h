#pragma once
// The busy keys of the popup operations: a key is held while its popup loads, so a double tap loads one
// popup. Lives for the whole run and is never cleared as a whole. Static; main thread only.
#include <set>
#include <string>

class ClickBlocker {
  public:
    static bool IsBlocked(const std::string& key) { return blockedKeys.contains(key); }
    static void Block(const std::string& key) { blockedKeys.insert(key); }
    static void Unblock(const std::string& key) { blockedKeys.erase(key); }

  private:
    static inline std::set<std::string, std::less<>> blockedKeys;
};
