#pragma once
// Conversions between wall-clock dates and epoch seconds, with no time zone on either side. Static.
#include <cstdint>

#include "game/foundation/DateTime.h"

class UnixDateTime {
  public:
    // Whole seconds from 1970-01-01 00:00:00 to the date's own reading; 64-bit, so dates past 2038 count.
    static std::int64_t ToUnixTime(const DateTime& date) { return date.ToEpochSeconds(); }
    static DateTime ConvertUnixToDateTime(std::int64_t seconds) {
        return DateTime::FromEpochSeconds(seconds);
    }
};
