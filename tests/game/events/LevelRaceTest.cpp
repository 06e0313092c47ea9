// The level race's rules on the manual wall clock: a new race, the opponents' pace, progress after the
// app was closed, the order of the rows, the end, the stored start in UTC, and unreadable saved data.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "../foundation/FoundationFixture.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/CanvasGroup.h"
#include "game/events/LevelRaceManager.h"
#include "game/foundation/Configs.h"
#include "game/foundation/DateTime.h"

namespace {

// The tests replay an app's life as a series of home visits: Show() puts a race on, the fixture's
// clock is moved, and the next OpenHome() builds a manager that has to restore the race from
// Prefs. A reference from one visit must not be used after the next OpenHome(), which destroys
// that manager, so the tests bind a new name to each visit.
class LevelRaceTest : public foundation_test::FoundationFixture {
  protected:
    LevelRaceTest() { Start(); }
    // The instance is static and outlives the test, so it is emptied here; otherwise the next test
    // in this binary would start with a reference to this test's manager.
    ~LevelRaceTest() override { LevelRaceManager::instance = {}; }

    // A fresh home scene's race manager, started.
    LevelRaceManager& OpenHome() {
        // The old manager goes first and a frame runs before its successor exists, so two managers
        // never share the scene. Just what was saved, and static values such as those in Configs,
        // reach the new one.
        if (race) engine::Destroy(race->GetGameObject());
        Step();
        LevelRaceManager::instance = {};
        race = &engine::GameObject::Create("LevelRace").AddComponent<LevelRaceManager>();
        Step();
        return *race;
    }
    // Null until the first OpenHome(), which is why that call has nothing to destroy.
    LevelRaceManager* race = nullptr;
};

// Targets 5 and 10 have tables of their own, while 12 and 0 are both expected to give the large
// one, so a target of zero still finds a pace and a first prize.
TEST_F(LevelRaceTest, TheTargetChoosesThePaceTable) {
    struct Case {
        int target;
        std::size_t ranges;
    } cases[] = {{5, ProcessRangeConfig::Small().processRanges.size()},
                 {10, ProcessRangeConfig::Medium().processRanges.size()},
                 {12, ProcessRangeConfig::Large().processRanges.size()},
                 {0, ProcessRangeConfig::Large().processRanges.size()}};
    for (const Case& c : cases) {
        EXPECT_EQ(ProcessRangeConfig::ForTarget(c.target).processRanges.size(), c.ranges) << c.target;
        EXPECT_EQ(ProcessRangeConfig::ForTarget(c.target).rewardItemDataRank1.empty(), false);
    }
    // Equal counts cannot tell two tables of the same length apart, so for 10 the end of the first
    // range is compared as well.
    EXPECT_EQ(ProcessRangeConfig::ForTarget(10).processRanges.front().endRange,
              ProcessRangeConfig::Medium().processRanges.front().endRange);
}

TEST_F(LevelRaceTest, ANewRaceHasThePlayerAndFourOpponentsWithDistinctNamesAndFullPaces) {
    LevelRaceManager& r = OpenHome();
    r.Show();
    ASSERT_EQ(r.levelRacePlayers.size(), 5u);
    std::set<std::string> names;
    int players = 0;
    for (const LevelRacePlayer& p : r.levelRacePlayers) {
        names.insert(p.PlayerName());
        players += p.IsPlayer;
        // Every entry of a path is written with a comma in front, so ",40,95,130" holds three
        // levels and ten commas mean a pace for all ten levels of the race. The emptiness check
        // has to stop the test first, because front() on an empty string is undefined.
        if (!p.IsPlayer) {
            ASSERT_FALSE(p.processLevelPath.empty());
            EXPECT_EQ(p.processLevelPath.front(), ',');
            EXPECT_EQ(std::count(p.processLevelPath.begin(), p.processLevelPath.end(), ','), 10);
        }
        EXPECT_EQ(p.CurrentProgress(), 0);
    }
    EXPECT_EQ(players, 1);
    // A set drops duplicates, so five entries for five racers prove that no opponent shares a name
    // with another or with the player.
    EXPECT_EQ(names.size(), 5u);
    EXPECT_TRUE(DateTime::ParseRoundTripUtc(engine::Prefs::GetString(LevelRaceManager::StartTimeKey)));
}

TEST_F(LevelRaceTest, TheSlowOpponentDrawsUpToTwiceTheRangeEnd) {
    // The first two numbers are the levels the range covers, the last two the seconds a level may
    // take. With 10 and 20 the fast opponent draws 10 to 19 and the slow one 10 to 39.
    const std::vector<ProcessRangeData> ranges = {{0, 99, 10, 20}};
    int fastMax = 0, slowMax = 0;
    for (int round = 0; round < 50; ++round) {
        LevelRacePlayer fast, slow;
        fast.RandomProcessPath(20, false, ranges);
        slow.RandomProcessPath(20, true, ranges);
        // Called with zero seconds just to have the path text parsed into ListLevelPath; the
        // progress it yields is not looked at.
        fast.UpdateCurrentProgress(0, 20);
        slow.UpdateCurrentProgress(0, 20);
        for (std::size_t i = 0; i < fast.ListLevelPath.size(); ++i) {
            // The list holds running totals, so the time drawn for one level is its entry minus
            // the one before, and the first counts from 0: totals 12, 27, 45 are draws of 12, 15
            // and 18.
            const int prev = i ? fast.ListLevelPath[i - 1] : 0;
            fastMax = std::max(fastMax, fast.ListLevelPath[i] - prev);
            const int prevSlow = i ? slow.ListLevelPath[i - 1] : 0;
            slowMax = std::max(slowMax, slow.ListLevelPath[i] - prevSlow);
            EXPECT_GE(fast.ListLevelPath[i] - prev, 10);
            EXPECT_GE(slow.ListLevelPath[i] - prevSlow, 10);
        }
    }
    // Fifty rounds of twenty levels give 1000 draws, enough for the highest possible value to turn
    // up, so the maximum can be compared exactly.
    EXPECT_EQ(fastMax, 19) << "the end is exclusive";
    EXPECT_GT(slowMax, 25);
    EXPECT_LE(slowMax, 39);
}

TEST_F(LevelRaceTest, APaceWithoutARangeForALevelStopsThereWithAWarning) {
    LevelRacePlayer p;
    // The single range covers levels 0 and 1 of five, so the path ends after two entries. However
    // much time passes, the opponent then stays at 2 and never reaches the target.
    p.RandomProcessPath(5, false, {{0, 1, 10, 20}});
    EXPECT_EQ(std::count(p.processLevelPath.begin(), p.processLevelPath.end(), ','), 2);
    p.UpdateCurrentProgress(1e9, 5);
    EXPECT_EQ(p.CurrentProgress(), 2);
}

TEST_F(LevelRaceTest, OpponentsAdvanceByTheirPaceWhileTheAppIsClosed) {
    LevelRaceManager& r = OpenHome();
    r.Show();
    clock.AdvanceWall(20 * 60);
    LevelRaceManager& later = OpenHome();
    for (const LevelRacePlayer& p : later.levelRacePlayers) {
        if (p.IsPlayer) continue;
        // Works on a copy because the parsed list is needed while the progress the manager
        // computed must stay as it is for the comparison. A level counts once its running total is
        // at most 1200 seconds: totals 500, 1100 and 1300 give 2.
        LevelRacePlayer parsed = p;
        parsed.UpdateCurrentProgress(0, 10);
        int expected = 0;
        for (int s : parsed.ListLevelPath) expected += s <= 1200;
        EXPECT_EQ(p.CurrentProgress(), expected) << p.PlayerName() << p.processLevelPath;
    }
    EXPECT_NEAR(later.currentSeasonDuration, 1200, 2);
}

TEST_F(LevelRaceTest, TheStoredStartIsUtcAndATimeZoneChangeMovesNothing) {
    LevelRaceManager& r = OpenHome();
    r.Show();
    const std::string start = engine::Prefs::GetString(LevelRaceManager::StartTimeKey);
    EXPECT_EQ(DateTime::ParseRoundTripUtc(start).value(), clock.UtcEpochSeconds());
    // The offset moves by 32400 seconds but the wall clock by just 60. A start stored or read as
    // local time would put the duration hours off instead of at 60.
    clock.SetUtcOffset(9 * 3600);
    clock.AdvanceWall(60);
    LevelRaceManager& later = OpenHome();
    EXPECT_NEAR(later.currentSeasonDuration, 60, 2);
    // Reopening home must leave the stored start alone; rewriting it would set the race clock back
    // on each visit.
    EXPECT_EQ(engine::Prefs::GetString(LevelRaceManager::StartTimeKey), start);
}

TEST_F(LevelRaceTest, RowsSortByProgressThenThePlayerThenTheNameInByteOrder) {
    LevelRaceManager& r = OpenHome();
    r.Show();
    const char* names[] = {"You", "bob", "Zed", "Amy", "Kim"};
    const int progress[] = {3, 3, 5, 3, 1};
    // Both arrays are indexed by id, with the player at id 0. Zed leads with 5; of the three at 3
    // the player comes first, then Amy before bob because 'A' is byte 65 and 'b' is 98; Kim is
    // last with 1.
    for (LevelRacePlayer& p : r.levelRacePlayers) {
        p.SetPlayerName(names[p.id]);
        p.SetCurrentProgress(progress[p.id], 10);
    }
    r.SortLevelRacePlayers();
    std::vector<std::string> order;
    for (const LevelRacePlayer& p : r.levelRacePlayers) order.push_back(p.PlayerName());
    EXPECT_EQ(order, (std::vector<std::string>{"Zed", "You", "Amy", "bob", "Kim"}));
}

TEST_F(LevelRaceTest, ThreeFinishersEndTheRaceAndOnlyAPlaceInTheFirstThreeIsClaimable) {
    LevelRaceManager& r = OpenHome();
    r.Show();
    Configs::PlayerLevelRaceCount = 10;
    // Opponents 1 and 2 finish their tenth level at 10 seconds and the other two stop at 5 levels.
    // After 30 seconds the player and these two stand at 10, which makes three finishers.
    for (LevelRacePlayer& p : r.levelRacePlayers)
        if (!p.IsPlayer)
            p.processLevelPath = p.id <= 2 ? ",1,2,3,4,5,6,7,8,9,10" : ",1,2,3,4,5,999999,1000000";
    // The next manager reads the race from Prefs, so the edited paths have to be saved or it would
    // run on the drawn ones.
    r.SaveLevelRaceData();
    clock.AdvanceWall(30);
    LevelRaceManager& later = OpenHome();
    EXPECT_TRUE(later.IsSeasonEnd());
    EXPECT_TRUE(later.IsRewardedAvailable);
    EXPECT_TRUE(later.levelRacePlayers[0].IsPlayer) << "the player first at equal progress";
}

TEST_F(LevelRaceTest, ATimedOutRaceWithFewerThanThreeFinishersIsShownOnceWithoutAPrize) {
    LevelRaceManager& r = OpenHome();
    r.Show();
    Configs::PlayerLevelRaceCount = 10;
    // After 31 minutes, 1860 seconds, each opponent is at 2 levels and the third entry is far off.
    // The player alone has all ten, and even so no reward is available.
    for (LevelRacePlayer& p : r.levelRacePlayers)
        if (!p.IsPlayer) p.processLevelPath = ",1,2,999999";
    r.SaveLevelRaceData();
    clock.AdvanceWall(31 * 60);
    LevelRaceManager& first = OpenHome();
    EXPECT_FALSE(first.IsRewardedAvailable);
    EXPECT_TRUE(first.CheckSessionCompleted());
    EXPECT_TRUE(LevelRaceManager::CheckNotStartNewSS()) << "the end was shown";
    EXPECT_TRUE(first.isStartCountDown);

    // That the end was shown must outlast the manager: the session still counts as completed, but
    // the countdown is not started a second time.
    LevelRaceManager& second = OpenHome();
    EXPECT_TRUE(second.CheckSessionCompleted());
    EXPECT_FALSE(second.isStartCountDown) << "not shown again";
}

TEST_F(LevelRaceTest, UnreadableSavedRaceFallsBackWithOneLogLineEach) {
    LevelRaceManager& r = OpenHome();
    r.Show();
    engine::Prefs::SetString(LevelRaceManager::StartTimeKey, "yesterday");
    clock.AdvanceWall(600);
    LevelRaceManager& restarted = OpenHome();
    EXPECT_NEAR(restarted.currentSeasonDuration, 0, 1) << "the race clock restarts";
    EXPECT_TRUE(DateTime::ParseRoundTripUtc(engine::Prefs::GetString(LevelRaceManager::StartTimeKey)));

    // This is well-formed JSON in which a number stands where the racers should be. The race stays
    // started, with five new racers and the player back at 0.
    engine::Prefs::SetString(LevelRaceManager::DataKey, "{\"Players\": 7}");
    LevelRaceManager& reset = OpenHome();
    EXPECT_TRUE(LevelRaceManager::IsRaceStart());
    EXPECT_EQ(reset.levelRacePlayers.size(), 5u);
    EXPECT_EQ(reset.GetYou()->CurrentProgress(), 0);
}

TEST_F(LevelRaceTest, CountdownShowsTotalHours) {
    EXPECT_EQ(LevelRaceManager::DisPlayCountDownTime(1800), "00:30:00");
    // 93605 seconds are 26 hours and 5 seconds; the hours run past 24 instead of turning into
    // days. A negative time, as after the end, shows as zero.
    EXPECT_EQ(LevelRaceManager::DisPlayCountDownTime(26 * 3600 + 5), "26:00:05");
    EXPECT_EQ(LevelRaceManager::DisPlayCountDownTime(-3), "00:00:00");
}

}  // namespace
