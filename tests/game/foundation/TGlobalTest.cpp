// The shared helpers: time texts against the exact outputs the game shows, epoch seconds, goal rounding,
// play ids, enumeration parsing and shuffling on the seeded source.
#include "game/foundation/TGlobal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "FoundationFixture.h"
#include "engine/core/Random.h"
#include "engine/l10n/Localization.h"
#include "game/foundation/Configs.h"
#include "game/foundation/RewardType.h"

namespace {

// An input in whole seconds and the exact text expected for it.
struct IntText {
    int input;
    const char* expected;
};
// The same for the helper that takes fractional seconds.
struct FloatText {
    float input;
    const char* expected;
};

// From an hour on the minutes are dropped, so 5400 and 7199 both read 1h. For -90 integer division
// gives -1 and a remainder of -30, which is why both parts carry a sign. Zero is a case of its own
// and reads 0m, not 0s.
TEST(TGlobal, ReadableTimeShowsTheLargestUnitsWithSignsOnBothParts) {
    const IntText cases[] = {{0, "0m"},    {45, "45s"},   {59, "59s"},      {60, "1m"},
                             {61, "1m1s"}, {1800, "30m"}, {3599, "59m59s"}, {3600, "1h"},
                             {5400, "1h"}, {7199, "1h"},  {-30, "-30s"},    {-90, "-1m-30s"}};
    for (const auto& c : cases)
        EXPECT_EQ(TGlobal::ConvertSecondsToReadableTime(c.input), c.expected) << "seconds " << c.input;
}

// Fractions are cut and not rounded, so 59.6 stays 59s. Below a day the seconds are shown even
// when they are zero, while empty minutes are left out: 3600 gives 1h 0s. From 86400 on the
// seconds go, so 90061 gives 1d 1h 1m.
TEST(TGlobal, TimeToStringDropsSecondsFromADayOn) {
    const FloatText cases[] = {
        {0, "0s"},       {59, "59s"},        {59.6f, "59s"}, {60, "1m 0s"},
        {3600, "1h 0s"}, {3661, "1h 1m 1s"}, {86400, "1d"},  {86400 + 3600 + 60 + 1, "1d 1h 1m"}};
    for (const auto& c : cases)
        EXPECT_EQ(TGlobal::ConvertTimeToString(c.input), c.expected) << "seconds " << c.input;
}

TEST(TGlobal, SecondsToMinutesHasNoHourField) {
    // Seconds are padded to two digits and minutes are not. An hour simply counts on as 60
    // minutes.
    const IntText cases[] = {{0, "0:00"}, {5, "0:05"}, {75, "1:15"}, {600, "10:00"}, {3600, "60:00"}};
    for (const auto& c : cases) EXPECT_EQ(TGlobal::ConvertSecondsToMinutes(c.input), c.expected);
}

TEST(TGlobal, SecondToHourDropsDaysAndRoundsShortTimesUpToAMinute) {
    // 30 seconds become a full minute, while 0 stays 0, so a timer that is still running doesn't
    // read as finished.
    EXPECT_EQ(TGlobal::SecondToHour(30, "mm\\:ss"), "01:00");
    EXPECT_EQ(TGlobal::SecondToHour(0, "mm\\:ss"), "00:00");
    EXPECT_EQ(TGlobal::SecondToHour(75, "mm\\:ss"), "01:15");
    // 3725 is 3600 + 2 * 60 + 5. The doubled backslash puts a single one into the format, where it
    // marks the colon as plain text.
    EXPECT_EQ(TGlobal::SecondToHour(3725, "hh\\:mm\\:ss"), "01:02:05");
    // 90000 is a day of 86400 plus one hour, and just the hour is left.
    EXPECT_EQ(TGlobal::SecondToHour(90000, "hh\\:mm\\:ss"), "01:00:00");
}

TEST(TGlobal, NextMultipleOfThreeCountsZeroAsNineAndStopsAtTheIntRange) {
    // A multiple of three stays as it is, and other values go up to the next one: 4 and 5 both
    // give 6. Zero is the exception and gives 9.
    const std::pair<int, int> cases[] = {{0, 9}, {1, 3}, {3, 3}, {4, 6}, {5, 6}, {6, 6}, {7, 9}, {10, 12}};
    for (auto [in, out] : cases) EXPECT_EQ(TGlobal::GetNextMultipleOfThree(in), out) << in;
    // Issue 24 (14): INT_MAX rounded up overflowed a signed int; it stops at the last multiple in range.
    EXPECT_EQ(TGlobal::GetNextMultipleOfThree(INT_MAX), INT_MAX - 1);
    // Already a multiple of three, so it comes back unchanged even at the edge of the range.
    EXPECT_EQ(TGlobal::GetNextMultipleOfThree(INT_MAX - 1), INT_MAX - 1);
}

TEST(TGlobal, EpochSecondsAreSixtyFourBitWallClockReadings) {
    // A leap day, so the conversion has to count 29 February in both directions.
    DateTime d{2024, 2, 29, 13, 45, 30};
    EXPECT_EQ(TGlobal::ToUnixTime(d), 1709214330);
    EXPECT_EQ(TGlobal::ConvertUnixToDateTime(1709214330), d);
    // Past 2038 the count no longer fits 32 bits and still round-trips.
    DateTime late{2040, 1, 1, 0, 0, 0};
    EXPECT_EQ(TGlobal::ToUnixTime(late), 2208988800LL);
    EXPECT_EQ(TGlobal::ConvertUnixToDateTime(2208988800LL), late);
    // Negative counts reach back before 1970. One second before the start must borrow from the
    // previous day and year, which plain truncating division would get wrong.
    EXPECT_EQ(TGlobal::ConvertUnixToDateTime(-1), (DateTime{1969, 12, 31, 23, 59, 59}));
}

// Groups the tests that need the fixture's clock and a started runtime; the other tests of these
// helpers call pure functions.
class TGlobalRuntime : public foundation_test::FoundationFixture {};

TEST_F(TGlobalRuntime, UnixTimeIsTheLocalClockReading) {
    EXPECT_EQ(TGlobal::GetUnixTime(), clock.LocalEpochSeconds());
    clock.AdvanceWall(86400.0 * 365 * 20);  // twenty years on: past 2038
    EXPECT_EQ(TGlobal::GetUnixTime(), clock.LocalEpochSeconds());
    // The shift is done on a 64-bit value because 1 << 31 doesn't fit a positive 32-bit int.
    EXPECT_GT(TGlobal::GetUnixTime(), std::int64_t{1} << 31);
}

TEST_F(TGlobalRuntime, GamePlayIdIsLevelNumberAndEightHexDigits) {
    // The index counts from zero and the id shows the level number, so index 0 gives lv1. Prefix
    // and digits come to 4 + 8 = 12 characters.
    Configs::LevelIndex = 0;
    std::string id = TGlobal::CreateGamePlayId();
    ASSERT_EQ(id.size(), 12u);
    EXPECT_EQ(id.substr(0, 4), "lv1_");
    EXPECT_TRUE(
        std::all_of(id.begin() + 4, id.end(), [](char c) { return std::isxdigit(c) && !std::isupper(c); }));
    Configs::LevelIndex = 11;
    EXPECT_EQ(TGlobal::CreateGamePlayId().substr(0, 5), "lv12_");
    // Two ids for the same level must differ, since the level number alone doesn't tell two plays
    // apart.
    EXPECT_NE(TGlobal::CreateGamePlayId(), TGlobal::CreateGamePlayId());
}

TEST(TGlobal, ListNameIsTheFixedFiftyNames) {
    auto names = TGlobal::ListName();
    ASSERT_EQ(names.size(), 50u);
    EXPECT_EQ(names.front(), "James");
    // An entry from the middle is checked as well as both ends, because the order of the list is
    // part of what is fixed.
    EXPECT_EQ(names[20], "Christopher");
    EXPECT_EQ(names.back(), "Cynthia");
}

TEST(TGlobal, ParseEnumIgnoresCaseAndRefusesUnknownNames) {
    EXPECT_EQ(TGlobal::ParseEnum<RewardType>("boost_magnet"), RewardType::Boost_Magnet);
    EXPECT_EQ(TGlobal::ParseEnum<RewardType>("X2_CROWN"), RewardType::X2_Crown);
    // An unknown name throws instead of falling back to a default, so a misspelt reward can't pass
    // as a real one.
    EXPECT_THROW(TGlobal::ParseEnum<RewardType>("Boost_Rocket"), std::invalid_argument);
}

TEST(TGlobal, ShuffleIsFisherYatesOnTheSeededSource) {
    std::vector<int> one{7};
    engine::Random::Seed(5);
    // A copy of the generator's whole state, compared afterwards to show that nothing was drawn.
    // An extra draw would shift the results of everything that uses the source later.
    auto before = engine::Random::Engine();
    TGlobal::Shuffle(one);
    EXPECT_EQ(one, std::vector<int>{7});
    EXPECT_TRUE(before == engine::Random::Engine()) << "a one-item list draws nothing";

    std::vector<int> a{1, 2, 3, 4, 5, 6, 7, 8}, b = a;
    engine::Random::Seed(42);
    TGlobal::Shuffle(a);
    // Seeded again with the same number so the steps by hand draw the same values in the same
    // order.
    engine::Random::Seed(42);
    // The same steps by hand: k in 0..n-1 swapped with the last of the unshuffled part.
    for (int n = static_cast<int>(b.size()); n > 1; --n) std::swap(b[engine::Random::Range(0, n)], b[n - 1]);
    EXPECT_EQ(a, b);
    // Sorting brings the original list back, which shows that shuffling neither lost nor repeated
    // an item.
    std::sort(a.begin(), a.end());
    EXPECT_EQ(a, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
}

// Supplies two small tables of texts, one with markers and one without, and waits until they are
// loaded before a test asks for an entry.
class LocalizedStringTest : public foundation_test::FoundationFixture {
  protected:
    void SetUp() override {
        // The files are written before the start and before the locale is chosen, since the load
        // reads them from disk.
        WriteAsset("Localization/Zorv/en.json", R"({"level_x": "Level XXX", "two": "XXX and XXX"})");
        WriteAsset("Localization/LocalVariable/en.json", R"({"coins": "Coins"})");
        Start(TempRoot());
        engine::Task<void> t = l10n.SelectLocaleAsync(2);
        StepUntil([&] { return l10n.IsReady(); });
    }
    engine::Localization l10n{{"Zorv", "LocalVariable"}};
};

TEST_F(LocalizedStringTest, ReplacesEveryMarkerUnlessTheValueIsEmpty) {
    EXPECT_EQ(TGlobal::GetLocalizedString("Zorv", "level_x", "12"), "Level 12");
    EXPECT_EQ(TGlobal::GetLocalizedString("Zorv", "two", "a"), "a and a");
    // An empty value counts as no value, so the marker stays visible in the text instead of
    // leaving a gap.
    EXPECT_EQ(TGlobal::GetLocalizedString("Zorv", "level_x", ""), "Level XXX");
}

TEST_F(LocalizedStringTest, LvNamesTheLocalVariableTable) {
    // The short name stands for the LocalVariable table in either case; no table of that name is
    // loaded.
    EXPECT_EQ(TGlobal::GetLocalizedString("lv", "coins"), "Coins");
    EXPECT_EQ(TGlobal::GetLocalizedString("LV", "coins"), "Coins");
}

TEST_F(LocalizedStringTest, AMissingEntryOrTableGivesTheDiagnosticText) {
    // The text names the table and not the key, and it is the same whether the entry or the whole
    // table is missing. Callers get a string to show in both cases, not an exception.
    EXPECT_EQ(TGlobal::GetLocalizedString("Zorv", "nope"), "GetEntry of table null Zorv");
    EXPECT_EQ(TGlobal::GetLocalizedString("Shop", "nope"), "GetEntry of table null Shop");
}

}  // namespace
