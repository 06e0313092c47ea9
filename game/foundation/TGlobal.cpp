#include "game/foundation/TGlobal.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdlib>

#include "engine/core/Clock.h"
#include "engine/core/FrameLoop.h"
#include "engine/l10n/Localization.h"
#include "game/foundation/Configs.h"

namespace {

// A duration as the day, hour, minute and second components of a time span of whole milliseconds.
struct Span {
    std::int64_t totalMs = 0;
    std::int64_t days() const { return totalMs / 86'400'000; }
    std::int64_t hours() const { return totalMs / 3'600'000 % 24; }
    std::int64_t minutes() const { return totalMs / 60'000 % 60; }
    std::int64_t seconds() const { return totalMs / 1000 % 60; }
};

Span SpanOfSeconds(double seconds) {
    return Span{static_cast<std::int64_t>(std::llround(seconds * 1000.0))};
}

// Decimal padded with zeros to at least two digits, the sign in front ("-05"), as a D2 format writes it.
std::string D2(std::int64_t value) {
    return fmt::format("{}{:02}", value < 0 ? "-" : "", value < 0 ? -value : value);
}

void ReplaceAll(std::string& text, std::string_view what, std::string_view with) {
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
}

}  // namespace

std::string TGlobal::GetLocalizedString(std::string_view table, std::string_view key, std::string_view var) {
    std::string tableName(table == "LV" || table == "lv" ? std::string_view("LocalVariable") : table);
    const engine::Localization* l10n = engine::Localization::Current();
    const engine::StringTable* found = l10n ? l10n->GetTable(tableName) : nullptr;
    if (!found) return "GetEntry of table null " + tableName;
    const std::string* entry = found->Find(key);
    if (!entry) return "GetEntry of table null " + found->GetName();
    std::string text = *entry;
    if (!var.empty()) ReplaceAll(text, "XXX", var);
    return text;
}

std::string TGlobal::ConvertSecondsToMinutes(int seconds) {
    return std::to_string(seconds / 60) + ":" + D2(seconds % 60);
}

std::string TGlobal::ConvertSecondsToReadableTime(int seconds) {
    if (seconds >= 3600) return fmt::format("{}h", seconds / 3600);
    int m = seconds / 60;
    int r = seconds % 60;
    if (r == 0) return fmt::format("{}m", m);
    if (m == 0) return fmt::format("{}s", r);
    return fmt::format("{}m{}s", m, r);
}

std::string TGlobal::ConvertTimeToString(float seconds) {
    Span span = SpanOfSeconds(seconds);
    const bool atLeastADay = span.totalMs >= 86'400'000;
    std::string text;
    if (atLeastADay) text += fmt::format("{}d ", span.days());
    if (span.hours() > 0) text += fmt::format("{}h ", span.hours());
    if (span.minutes() > 0) text += fmt::format("{}m ", span.minutes());
    if (!atLeastADay) text += fmt::format("{}s", span.seconds());
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

std::string TGlobal::SecondToHour(float seconds, std::string_view format) {
    if (seconds > 0 && seconds < 60) seconds = 60;
    Span span = SpanOfSeconds(seconds);
    std::string out;
    for (std::size_t i = 0; i < format.size(); ++i) {
        char c = format[i];
        if (c == '\\' && i + 1 < format.size()) {
            out += format[++i];
            continue;
        }
        std::int64_t value = 0;
        if (c == 'h')
            value = span.hours();
        else if (c == 'm')
            value = span.minutes();
        else if (c == 's')
            value = span.seconds();
        else {
            out += c;
            continue;
        }
        // "hh" pads to two digits, a single letter does not; a time-span pattern ignores the sign.
        bool twoDigits = i + 1 < format.size() && format[i + 1] == c;
        if (twoDigits) ++i;
        out += twoDigits ? fmt::format("{:02}", std::llabs(value)) : std::to_string(std::llabs(value));
    }
    return out;
}

std::int64_t TGlobal::GetUnixTime() {
    if (engine::FrameLoop* loop = engine::FrameLoop::Current()) return loop->GetClock().LocalEpochSeconds();
    return engine::RealClock().LocalEpochSeconds();
}

int TGlobal::GetNextMultipleOfThree(int number) {
    if (number == 0) return 9;
    if (number % 3 == 0) return number;
    return number - number % 3 + 3;
}

std::string TGlobal::CreateGamePlayId() {
    return "lv" + std::to_string(Configs::LevelIndex + 1) + "_" + engine::Random::Guid().substr(0, 8);
}

std::vector<std::string> TGlobal::ListName() {
    return {"James",   "Mary",      "John",    "Patricia",  "Robert",      "Jennifer", "Michael", "Linda",
            "William", "Elizabeth", "David",   "Barbara",   "Richard",     "Susan",    "Joseph",  "Jessica",
            "Thomas",  "Sarah",     "Charles", "Karen",     "Christopher", "Nancy",    "Daniel",  "Margaret",
            "Matthew", "Sandra",    "Anthony", "Ashley",    "Mark",        "Kimberly", "Donald",  "Emily",
            "Paul",    "Donna",     "Steven",  "Michelle",  "Andrew",      "Dorothy",  "Kenneth", "Rebecca",
            "George",  "Deborah",   "Joshua",  "Stephanie", "Kevin",       "Sharon",   "Brian",   "Laura",
            "Edward",  "Cynthia"};
}
