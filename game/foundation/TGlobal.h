#pragma once
// Stateless helpers every subsystem calls: localised lookup, the time and count texts of the HUD and the
// shops, epoch seconds, goal rounding, the id of one play, the opponent names, enumeration parsing and
// shuffling. No state; main thread only.
#include <cctype>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Random.h"
#include "game/foundation/DateTime.h"
#include "game/foundation/EnumNames.h"

class TGlobal {
  public:
    // --- localisation
    // The entry of key in the named table ("LV"/"lv" read "LocalVariable") for the selected locale, with
    // every "XXX" replaced by var unless var is empty. A missing table or entry gives the diagnostic
    // "GetEntry of table null " + the table name, shown as it is.
    static std::string GetLocalizedString(std::string_view table, std::string_view key,
                                          std::string_view var = {});

    // --- time texts
    // "m:ss" with unbounded minutes: 75 -> "1:15", 3600 -> "60:00".
    static std::string ConvertSecondsToMinutes(int seconds);
    // The largest unit only from an hour on ("1h"), else "Nm", "Ns" or "NmNs"; signs carry to both parts.
    static std::string ConvertSecondsToReadableTime(int seconds);
    // "1d 1h 1m", "1h 1m 1s", "1m 0s", "59s": seconds only below a day.
    static std::string ConvertTimeToString(float seconds);
    // The duration in a pattern of hh, mm, ss and backslash-escaped literals ("hh\:mm\:ss", "mm\:ss");
    // whole days are dropped and a value in (0, 60) counts as one minute.
    static std::string SecondToHour(float seconds, std::string_view format);

    // --- epoch seconds: the local wall-clock reading counted as if it were UTC
    static std::int64_t GetUnixTime();
    static std::int64_t ToUnixTime(const DateTime& date) { return date.ToEpochSeconds(); }
    static DateTime ConvertUnixToDateTime(std::int64_t seconds) {
        return DateTime::FromEpochSeconds(seconds);
    }

    // --- game helpers
    // Goal and trash counts: 0 -> 9, else up to the next multiple of three.
    static int GetNextMultipleOfThree(int number);
    // "lv" + the level number + "_" + 8 lower-case hex digits of a new random identifier.
    static std::string CreateGamePlayId();
    // The 50 opponent names, a new list per call.
    static std::vector<std::string> ListName();
    // The member of E named name, ignoring case; throws std::invalid_argument for any other name.
    template <typename E>
    static E ParseEnum(std::string_view name);
    // Fisher-Yates on the game's random source; fewer than two items draw nothing.
    template <typename T>
    static void Shuffle(std::vector<T>& list);
};

// ---------------------------------------------------------------------------------------------------------

template <typename E>
E TGlobal::ParseEnum(std::string_view name) {
    auto same = [](std::string_view a, std::string_view b) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(a[i])) !=
                std::tolower(static_cast<unsigned char>(b[i])))
                return false;
        return true;
    };
    for (const auto& m : EnumMembers(E{}))
        if (same(m.name, name)) return m.value;
    throw std::invalid_argument("Requested value '" + std::string(name) + "' was not found.");
}

template <typename T>
void TGlobal::Shuffle(std::vector<T>& list) {
    int n = static_cast<int>(list.size());
    while (n > 1) {
        int k = engine::Random::Range(0, n);
        --n;
        std::swap(list[static_cast<std::size_t>(k)], list[static_cast<std::size_t>(n)]);
    }
}
