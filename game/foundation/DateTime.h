#pragma once
// A wall-clock date and time without a time zone, to whole seconds: what the game stores and counts its
// timers in. A plain value.
#include <cstdint>

struct DateTime {
    int year = 1970;
    int month = 1;  // 1..12
    int day = 1;    // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;

    // 1970-01-01 00:00:00 plus the seconds (negative ones count back).
    static DateTime FromEpochSeconds(std::int64_t seconds);
    // Whole seconds from 1970-01-01 00:00:00 to this reading, with no time-zone conversion.
    std::int64_t ToEpochSeconds() const;

    bool operator==(const DateTime&) const = default;
};
