#pragma once
// A wall-clock date and time without a time zone, to whole seconds: what the game stores and counts its
// timers in. A plain value.
#include <cstdint>
#include <optional>
#include <string>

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

    // One fixed form whatever the device's region, "yyyy-MM-dd HH:mm:ss", so the same device always reads
    // back what it wrote.
    std::string ToText() const;
    // The fixed form back; none for any other text or a date that does not exist (31 April).
    static std::optional<DateTime> Parse(const std::string& text);

    // UTC seconds as ISO 8601 round-trip text: "2026-01-01T00:00:00.0000000Z".
    static std::string ToRoundTripUtc(std::int64_t utcSeconds);
    // That text back to UTC seconds (the fraction dropped); none for any other text.
    static std::optional<std::int64_t> ParseRoundTripUtc(const std::string& text);

    bool operator==(const DateTime&) const = default;
};
