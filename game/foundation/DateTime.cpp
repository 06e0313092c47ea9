/*
 * Converts between calendar fields and seconds since 1970 with integer arithmetic alone,
 * independent of the device's time zone and locale. Both text parsers read the fields first and
 * then pass them through IsReading, which uses the two conversions against each other to reject
 * dates that do not exist.
 */
#include "game/foundation/DateTime.h"

#include <cstdio>

namespace {

// Days from 1970-01-01 to a proleptic Gregorian date (H. Hinnant's days_from_civil).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, so January and February belong to the year before and the leap
    // day falls at the end. For 1970-01-01 this gives y 1969, era 4, yoe 369, doy 306 and doe
    // 135080; 4 * 146097 + 135080 - 719468 is 0.
    y -= m <= 2;
    // Division truncates toward zero, so negative years are shifted by 399 to round down to their
    // 400-year era.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

}  // namespace

DateTime DateTime::FromEpochSeconds(std::int64_t seconds) {
    std::int64_t days = seconds / 86400;
    std::int64_t rest = seconds % 86400;
    // Moves a negative remainder into the previous day: -1 becomes day -1 with 86399 seconds left,
    // which is 1969-12-31 23:59:59.
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    // civil_from_days
    const std::int64_t z = days + 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes the leap days out before dividing by 365. On the last day of an era, doe 146096, this
    // gives 145999 / 365 = 399, where a plain division would give 400.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    DateTime out;
    // January and February were counted in the preceding March-based year, so they get one year
    // added back.
    out.year = static_cast<int>(static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2));
    out.month = static_cast<int>(m);
    out.day = static_cast<int>(d);
    out.hour = static_cast<int>(rest / 3600);
    out.minute = static_cast<int>(rest / 60 % 60);
    out.second = static_cast<int>(rest % 60);
    return out;
}

std::int64_t DateTime::ToEpochSeconds() const {
    return DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) * 86400 +
           hour * 3600 + minute * 60 + second;
}

std::string DateTime::ToText() const {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", year, month, day, hour, minute,
                  second);
    return buffer;
}

namespace {

bool IsReading(const DateTime& d) {
    // The ranges come first because ToEpochSeconds casts month and day to unsigned. The round trip
    // then catches what they let through: 31 April comes back as 1 May and so differs.
    if (d.month < 1 || d.month > 12 || d.day < 1 || d.day > 31 || d.hour < 0 || d.hour > 23 || d.minute < 0 ||
        d.minute > 59 || d.second < 0 || d.second > 59)
        return false;
    return DateTime::FromEpochSeconds(d.ToEpochSeconds()) == d;
}

}  // namespace

std::optional<DateTime> DateTime::Parse(const std::string& text) {
    DateTime d;
    char tail = 0;
    // Exactly six conversions means that nothing follows the seconds; any trailing character fills
    // tail and makes the count seven.
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%c", &d.year, &d.month, &d.day, &d.hour, &d.minute,
                    &d.second, &tail) != 6)
        return std::nullopt;
    if (!IsReading(d)) return std::nullopt;
    return d;
}

std::string DateTime::ToRoundTripUtc(std::int64_t utcSeconds) {
    const DateTime d = FromEpochSeconds(utcSeconds);
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d.0000000Z", d.year, d.month, d.day,
                  d.hour, d.minute, d.second);
    return buffer;
}

std::optional<std::int64_t> DateTime::ParseRoundTripUtc(const std::string& text) {
    DateTime d;
    char fraction[8] = {};
    char zone = 0, tail = 0;
    // The length of 28 forces all seven fraction digits to be present. Eight conversions are the
    // six numbers, the fraction and the zone; a ninth would be trailing text.
    if (text.size() != 28 ||
        std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d.%7[0-9]%c%c", &d.year, &d.month, &d.day, &d.hour,
                    &d.minute, &d.second, fraction, &zone, &tail) != 8 ||
        zone != 'Z' || !IsReading(d))
        return std::nullopt;
    return d.ToEpochSeconds();
}
