#pragma once
// Stateless helpers every subsystem calls: localised lookup, the time and count texts of the HUD and the
// shops, epoch seconds, count-ups of UI numbers, a curved UI move, scrolling a list to a child, pointer
// tests over the UI, reward count texts, goal rounding, the id of one play, the opponent names,
// enumeration parsing and shuffling. No state; main thread only.
#include <cctype>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Random.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/task/CancellationToken.h"
#include "engine/task/Task.h"
#include "game/foundation/DateTime.h"
#include "game/foundation/EnumNames.h"
#include "game/foundation/RewardType.h"

namespace engine {
class RectTransform;
class ScrollRect;
class Text;
class WorldText;
}  // namespace engine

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

    // --- animations of UI values; resume on the frame loop and take no token
    // Writes start, then start + (target - start) * elapsed / duration truncated, once a frame, and ends on
    // target exactly. start >= target (or a duration of 0) writes target at once, without waiting a frame.
    // A text destroyed meanwhile ends the count silently.
    static engine::Task<void> RunNumberCount(engine::Text& text, int target, int start, float duration);
    // The same count with tailText after every value written ("12/40").
    static engine::Task<void> RunTextCount(engine::Text& text, int target, int start, float duration,
                                           std::string tailText);
    // Tweens the element's world position along a Catmull-Rom path through A, the midpoint of A and B
    // shifted by direction * curveHeight, and B, at even speed with an OutQuad ease. Ends with the tween,
    // also when it is killed elsewhere.
    static engine::Task<void> MoveRectTransformCurved(engine::RectTransform& rect, engine::Vector3 pointA,
                                                      engine::Vector3 pointB, engine::Vector3 direction,
                                                      float duration, float curveHeight);
    // Scrolls the view linearly, once a frame, to the normalised position that brings target into view
    // (padding in the view's units), and ends there. Pass the disable token of the component that runs it,
    // so it stops with that component; it also stops when the view or the target is destroyed. An axis
    // along which the content is exactly as large as the view keeps its position.
    static engine::Task<void> ScrollToRectTransform(engine::ScrollRect& scroll, engine::RectTransform& target,
                                                    float duration, engine::Vector2 padding,
                                                    engine::CancellationToken token = {});

    // --- pointer over the UI: taps on 3D objects under a UI element are ignored with these
    // True when any UI element is under the pointer, and when there is no UI event system at all (taps are
    // ignored until one exists).
    static bool IsPointerOverUIObject();
    // True only when more than one UI element is under the screen position (pixels, bottom-left origin);
    // true as well without an event system.
    static bool IsPointerOverUIObject(engine::Vector2 screenPosition);

    // --- reward count texts; contact "s" overwrites the result with the readable time of count
    // Limitless lives (InfinityLifeTime) show the readable time of count, every other type "x" + count.
    static void TextToReward(engine::Text& text, RewardType type, int count, std::string_view contact);
    // Types 1 to 10 show "x" + count, except Item, which keeps the text, and InfinityLifeTime, which shows
    // the readable time; None, X2_Crown and unknown values keep the text.
    static void TextToReward(engine::WorldText& text, RewardType type, int count, std::string_view contact);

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
