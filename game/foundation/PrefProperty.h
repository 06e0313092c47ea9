#pragma once
// Saved-progress properties that read the preference store on every get and write it on every set, so
// there is no cache to fall out of step with the store. Declared as static members of Configs, UserInfo and
// TutorialData: `Configs::LevelIndex = 3; int i = Configs::LevelIndex;`.
//
// Assigning one property to another stores the value under the left one's key; the compiler's own
// assignment would instead rebind the left property to the right one's key for the rest of the run.
#include <functional>
#include <string>

#include "engine/prefs/Prefs.h"

// An integer key; a missing key reads as the fallback, which may be computed at each read.
class PrefInt {
  public:
    PrefInt(const char* key, int fallback) : key(key), fallback(fallback) {}
    PrefInt(const char* key, std::function<int()> fallbackOf) : key(key), fallbackOf(std::move(fallbackOf)) {}

    operator int() const { return engine::Prefs::GetInt(key, fallbackOf ? fallbackOf() : fallback); }
    PrefInt(const PrefInt&) = default;
    PrefInt& operator=(const PrefInt& other) { return *this = static_cast<int>(other); }
    PrefInt& operator=(int value) {
        engine::Prefs::SetInt(key, value);
        return *this;
    }
    PrefInt& operator+=(int delta) { return *this = static_cast<int>(*this) + delta; }
    PrefInt& operator-=(int delta) { return *this = static_cast<int>(*this) - delta; }
    PrefInt& operator++() { return *this += 1; }
    const char* Key() const { return key; }

  private:
    const char* key;
    int fallback = 0;
    std::function<int()> fallbackOf;
};

// A text key.
class PrefString {
  public:
    constexpr PrefString(const char* key, const char* fallback) : key(key), fallback(fallback) {}
    operator std::string() const { return engine::Prefs::GetString(key, fallback); }
    std::string Get() const { return *this; }
    constexpr PrefString(const PrefString&) = default;
    PrefString& operator=(const PrefString& other) { return *this = other.Get(); }
    PrefString& operator=(const std::string& value) {
        engine::Prefs::SetString(key, value);
        return *this;
    }
    const char* Key() const { return key; }

  private:
    const char* key;
    const char* fallback;
};

// A flag stored as the integer 1 or 0; any other stored value reads false.
class PrefFlag {
  public:
    constexpr explicit PrefFlag(const char* key) : key(key) {}
    operator bool() const { return engine::Prefs::GetInt(key, 0) == 1; }
    constexpr PrefFlag(const PrefFlag&) = default;
    PrefFlag& operator=(const PrefFlag& other) { return *this = static_cast<bool>(other); }
    PrefFlag& operator=(bool value) {
        engine::Prefs::SetInt(key, value ? 1 : 0);
        return *this;
    }
    const char* Key() const { return key; }

  private:
    const char* key;
};

// A flag that is the presence of its key: true stores 1, false deletes the key.
class PrefPresence {
  public:
    constexpr explicit PrefPresence(const char* key) : key(key) {}
    operator bool() const { return engine::Prefs::HasKey(key); }
    constexpr PrefPresence(const PrefPresence&) = default;
    PrefPresence& operator=(const PrefPresence& other) { return *this = static_cast<bool>(other); }
    PrefPresence& operator=(bool value) {
        if (value)
            engine::Prefs::SetInt(key, 1);
        else
            engine::Prefs::DeleteKey(key);
        return *this;
    }
    const char* Key() const { return key; }

  private:
    const char* key;
};
