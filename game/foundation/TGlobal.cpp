/*
 * Turns seconds, counts and table keys into display texts, and animates UI values over frames.
 * Some time texts go through a span rounded to milliseconds, others divide whole seconds directly.
 * The count and scroll coroutines keep engine references across each frame wait and test them on
 * resuming, because the UI object may have been destroyed in between. Localisation, the event
 * system and the frame loop are looked up anew on each call, and a missing one leads to a fallback
 * instead of a failure.
 */
#include "game/foundation/TGlobal.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include "engine/core/Clock.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/l10n/Localization.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "engine/task/Awaitables.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/WorldText.h"
#include "game/foundation/Configs.h"

namespace {

// A duration as the day, hour, minute and second components of a time span of whole milliseconds.
struct Span {
    // Whole milliseconds let every part come from integer division, which truncates toward zero,
    // so a negative span has negative or zero parts.
    std::int64_t totalMs = 0;
    // Days are unbounded while the smaller units wrap: 90,061,000 ms reads as 1 day, 1 hour, 1
    // minute and 1 second.
    std::int64_t days() const { return totalMs / 86'400'000; }
    std::int64_t hours() const { return totalMs / 3'600'000 % 24; }
    std::int64_t minutes() const { return totalMs / 60'000 % 60; }
    std::int64_t seconds() const { return totalMs / 1000 % 60; }
};

Span SpanOfSeconds(double seconds) {
    // Rounds to the nearest millisecond, so 59.9996 seconds becomes 60,000 ms and reads as one
    // full minute.
    return Span{static_cast<std::int64_t>(std::llround(seconds * 1000.0))};
}

// Decimal padded with zeros to at least two digits, the sign in front ("-05"), as a D2 format writes it.
std::string D2(std::int64_t value) {
    // The sign is written apart because a width of two would count it as a digit: -5 would come
    // out as "-5".
    return fmt::format("{}{:02}", value < 0 ? "-" : "", value < 0 ? -value : value);
}

void ReplaceAll(std::string& text, std::string_view what, std::string_view with) {
    // The search resumes behind the inserted text, so a replacement that itself contains the
    // placeholder is not expanded again. The placeholder must not be empty, or it would match at
    // every step and the loop would not end.
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
}

}  // namespace

std::string TGlobal::GetLocalizedString(std::string_view table, std::string_view key, std::string_view var) {
    // The short names are mapped before the lookup, so the diagnostic for a missing table also
    // shows the full name.
    std::string tableName(table == "LV" || table == "lv" ? std::string_view("LocalVariable") : table);
    const engine::Localization* l10n = engine::Localization::Current();
    const engine::StringTable* found = l10n ? l10n->GetTable(tableName) : nullptr;
    if (!found) return "GetEntry of table null " + tableName;
    const std::string* entry = found->Find(key);
    if (!entry) return "GetEntry of table null " + found->GetName();
    // A copy, so that filling in the placeholder leaves the shared table entry unchanged.
    std::string text = *entry;
    if (!var.empty()) ReplaceAll(text, "XXX", var);
    return text;
}

std::string TGlobal::ConvertSecondsToMinutes(int seconds) {
    return std::to_string(seconds / 60) + ":" + D2(seconds % 60);
}

std::string TGlobal::ConvertSecondsToReadableTime(int seconds) {
    // Minutes are dropped from here on: 5400 gives "1h", while 3599 still gives "59m59s".
    if (seconds >= 3600) return fmt::format("{}h", seconds / 3600);
    int m = seconds / 60;
    int r = seconds % 60;
    // Tested before the minutes, so zero seconds gives "0m".
    if (r == 0) return fmt::format("{}m", m);
    if (m == 0) return fmt::format("{}s", r);
    return fmt::format("{}m{}s", m, r);
}

std::string TGlobal::ConvertTimeToString(float seconds) {
    Span span = SpanOfSeconds(seconds);
    // Decides whether seconds are shown. Larger units are skipped when zero, but below a day the
    // seconds are written even then: 3600 gives "1h 0s", and 86400 gives "1d" once the trailing
    // space is removed.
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
    // Keeps a pattern without seconds from showing zero while time remains: 30 seconds in "hh\:mm"
    // gives "00:01". Zero and negative values pass unchanged.
    if (seconds > 0 && seconds < 60) seconds = 60;
    Span span = SpanOfSeconds(seconds);
    std::string out;
    for (std::size_t i = 0; i < format.size(); ++i) {
        char c = format[i];
        // The escaped character is copied as it is, so even h, m or s can be literal. A backslash
        // at the very end has nothing to escape and is copied itself.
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
        // Consumes the second letter of the pair. No more than two are joined, so "hhh" gives a
        // padded value followed by an unpadded one.
        if (twoDigits) ++i;
        out += twoDigits ? fmt::format("{:02}", std::llabs(value)) : std::to_string(std::llabs(value));
    }
    return out;
}

std::int64_t TGlobal::GetUnixTime() {
    // The frame loop's clock comes first, so the result agrees with the loop's time; the real
    // clock serves calls made without a loop.
    if (engine::FrameLoop* loop = engine::FrameLoop::Current()) return loop->GetClock().LocalEpochSeconds();
    return engine::RealClock().LocalEpochSeconds();
}

// --- animations of UI values ----------------------------------------------------------------------------

engine::Task<void> TGlobal::RunNumberCount(engine::Text& text, int target, int start, float duration) {
    engine::Task<void> count = RunTextCount(text, target, start, duration, {});
    co_await count;
}

engine::Task<void> TGlobal::RunTextCount(engine::Text& text, int target, int start, float duration,
                                         std::string tailText) {
    // The parameter is used only before the first wait. Afterwards the text is reached through
    // this reference, which becomes empty when the text is destroyed.
    engine::Ref<engine::Text> label(text);
    if (start >= target) {
        text.SetText(std::to_string(target) + tailText);
        co_return;
    }
    float timer = 0;
    while (timer < duration) {
        // The loop is entered only when duration is above zero, so the division is defined.
        const double t = std::clamp(static_cast<double>(timer) / duration, 0.0, 1.0);
        // The difference is taken in double because target - start could overflow an int. Counting
        // from 0 to 10, a quarter of the way gives 2.5, written as 2.
        const int value = static_cast<int>(start + (static_cast<double>(target) - start) * t);
        label->SetText(std::to_string(value) + tailText);
        co_await engine::NextFrame();
        if (!label) co_return;
        timer += engine::Time::DeltaTime();
    }
    // The loop ends without writing its final step, so the exact target is set here. With a
    // duration of zero this is the only write.
    label->SetText(std::to_string(target) + tailText);
}

engine::Task<void> TGlobal::MoveRectTransformCurved(engine::RectTransform& rect, engine::Vector3 pointA,
                                                    engine::Vector3 pointB, engine::Vector3 direction,
                                                    float duration, float curveHeight) {
    // The direction is not normalised, so its length scales the bend. From (0,0,0) to (10,0,0)
    // with direction (0,1,0) and height 2, the middle point is (5,2,0).
    const engine::Vector3 middle = (pointA + pointB) * 0.5f + direction * curveHeight;
    engine::Tween move = engine::Tweens::Path(rect.GetTransform(), {pointA, middle, pointB}, duration);
    move.SetEase(engine::Ease::OutQuad);
    engine::Task<> moved = move.AwaitCompletion();
    co_await moved;
}

namespace {

// The normalised scroll position that brings target into view; an axis whose content is exactly as large
// as the view has no such position and keeps `current`.
engine::Vector2 GetNormalizedPosition(const engine::ScrollRect& scroll, const engine::RectTransform& content,
                                      const engine::RectTransform& target, engine::Vector2 padding,
                                      engine::Vector2 current) {
    const engine::Transform& view = scroll.GetTransform();
    // Both positions are brought into the view's local space, so their difference can be compared
    // with the sizes below.
    const engine::Vector3 c = view.InverseTransformPoint(content.GetTransform().GetPosition());
    const engine::Vector3 p = view.InverseTransformPoint(target.GetTransform().GetPosition());
    const engine::Vector2 contentSize = content.GetSize();
    const auto* viewRect = scroll.GetComponent<engine::RectTransform>();
    const engine::Vector2 viewSize = viewRect ? viewRect->GetSize() : engine::Vector2{};
    // The distance the content can travel along each axis, and the divisor below, hence the tests
    // for zero.
    const float w = contentSize.x - viewSize.x;
    const float h = contentSize.y - viewSize.y;
    engine::Vector2 out = current;
    if (w != 0) out.x = std::clamp(1 - ((c.x - p.x) + padding.x) / w, 0.0f, 1.0f);
    // With content 1000 high in a view of 400, h is 600. A target 150 below the content's position
    // gives 1 - 150 / 600 = 0.75 without padding; a positive y padding raises the result. Clamping
    // stops at the ends of the list.
    if (h != 0) out.y = std::clamp(1 - ((c.y - p.y) - padding.y) / h, 0.0f, 1.0f);
    return out;
}

}  // namespace

engine::Task<void> TGlobal::ScrollToRectTransform(engine::ScrollRect& scroll, engine::RectTransform& target,
                                                  float duration, engine::Vector2 padding,
                                                  engine::CancellationToken token) {
    engine::Ref<engine::ScrollRect> view(scroll);
    engine::Ref<engine::RectTransform> child(target);
    // Pending layout has to be applied before sizes and positions are read, or a list filled in
    // this same frame would be measured in its old state.
    if (engine::UiSystem* ui = engine::UiSystem::Current()) ui->UpdateCanvases();
    engine::RectTransform* content = scroll.GetContent();
    if (!content) {
        engine::Log::Write("ScrollToRectTransform: " + scroll.GetName() + " has no content to scroll");
        co_return;
    }
    const engine::Vector2 start = scroll.GetNormalizedPosition();
    // Computed once, so layout changes during the scroll do not move the goal.
    const engine::Vector2 end = GetNormalizedPosition(scroll, *content, target, padding, start);
    float elapsed = 0;
    while (elapsed < duration) {
        // Time advances before the write, so the first step already moves the view in the frame of
        // the call.
        elapsed += engine::Time::DeltaTime();
        const float t = std::clamp(elapsed / duration, 0.0f, 1.0f);
        view->SetNormalizedPosition(start + (end - start) * t);
        co_await engine::NextFrame(token);
        // The target is not read during the scroll; it is tested only so that the scroll ends when
        // the target is destroyed.
        if (!view || !child) co_return;
    }
    // Also the whole effect when duration is zero: the view jumps straight to the end.
    view->SetNormalizedPosition(end);
}

// --- pointer over the UI ---------------------------------------------------------------------------------

bool TGlobal::IsPointerOverUIObject() {
    engine::EventSystem* events = engine::EventSystem::Current();
    return !events || events->IsPointerOverGameObject();
}

bool TGlobal::IsPointerOverUIObject(engine::Vector2 screenPosition) {
    engine::EventSystem* events = engine::EventSystem::Current();
    if (!events) return true;
    // Main thread only, so one scratch list serves every call without allocating each time.
    static std::vector<engine::RaycastResult> hits;
    hits.clear();
    events->RaycastAll(screenPosition, hits);
    const bool over = hits.size() > 1;
    // Emptied again so the static list keeps no results about UI objects between calls; its
    // capacity stays for the next one.
    hits.clear();
    return over;
}

// --- reward count texts ----------------------------------------------------------------------------------

void TGlobal::TextToReward(engine::Text& text, RewardType type, int count, std::string_view contact) {
    text.SetText(type == RewardType::InfinityLifeTime ? ConvertSecondsToReadableTime(count)
                                                      : fmt::format("x{}", count));
    if (contact == "s") text.SetText(ConvertSecondsToReadableTime(count));
}

void TGlobal::TextToReward(engine::WorldText& text, RewardType type, int count, std::string_view contact) {
    // The range is tested on the number, so renumbering the enumeration changes which types show a
    // count.
    const int value = static_cast<int>(type);
    if (type == RewardType::InfinityLifeTime)
        text.SetText(ConvertSecondsToReadableTime(count));
    else if (value >= 1 && value <= 10 && type != RewardType::Item)
        text.SetText(fmt::format("x{}", count));
    if (contact == "s") text.SetText(ConvertSecondsToReadableTime(count));
}

// --- game helpers ----------------------------------------------------------------------------------------

int TGlobal::GetNextMultipleOfThree(int number) {
    // Zero is itself a multiple of three and would be returned unchanged by the next test, so it
    // comes first.
    if (number == 0) return 9;
    // Without this return the step below would add three to an exact multiple. 6 stays 6, while 7
    // becomes 7 - 1 + 3 = 9.
    if (number % 3 == 0) return number;
    // Stops at the last multiple of three an int holds (2147483646): INT_MAX itself would overflow.
    const std::int64_t up = std::int64_t{number} - number % 3 + 3;
    return static_cast<int>(std::min<std::int64_t>(up, std::numeric_limits<int>::max() / 3 * 3));
}

std::string TGlobal::CreateGamePlayId() {
    // The index counts from zero and the id from one, so index 4 gives "lv5_". The random part
    // tells plays of the same level apart.
    return "lv" + std::to_string(Configs::LevelIndex + 1) + "_" + engine::Random::Guid().substr(0, 8);
}

std::vector<std::string> TGlobal::ListName() {
    // Returned by value, so a caller may shuffle or shorten its list without affecting others.
    return {"James",   "Mary",      "John",    "Patricia",  "Robert",      "Jennifer", "Michael", "Linda",
            "William", "Elizabeth", "David",   "Barbara",   "Richard",     "Susan",    "Joseph",  "Jessica",
            "Thomas",  "Sarah",     "Charles", "Karen",     "Christopher", "Nancy",    "Daniel",  "Margaret",
            "Matthew", "Sandra",    "Anthony", "Ashley",    "Mark",        "Kimberly", "Donald",  "Emily",
            "Paul",    "Donna",     "Steven",  "Michelle",  "Andrew",      "Dorothy",  "Kenneth", "Rebecca",
            "George",  "Deborah",   "Joshua",  "Stephanie", "Kevin",       "Sharon",   "Brian",   "Laura",
            "Edward",  "Cynthia"};
}
