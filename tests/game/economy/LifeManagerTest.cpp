// Lives on the manual clock and the real preference file: regeneration, the catch-up after time away,
// limitless time, restarts, a clock set back, and the debug keys.
#include "game/economy/LifeManager.h"

#include <gtest/gtest.h>

#include <vector>

#include "../foundation/FoundationFixture.h"
#include "engine/input/AppFocus.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/prefs/Prefs.h"
#include "game/foundation/Configs.h"
#include "game/foundation/TGlobal.h"
#include "game/foundation/UserInfo.h"

namespace {

// Exercises LifeManager on two kinds of time: regeneration follows the wall clock, moved with
// AdvanceWall, while limitless time runs down by frame time, moved with Step. The count, the time
// of the last life and the limitless time are kept in the preferences, which Restart reopens to
// imitate quitting and coming back. A focus gain triggers the catch-up for time spent away.
// WithLives sets the starting stock by spending, so it needs preferences without a saved count,
// and tests that loop wipe them first.
class Lives : public foundation_test::FoundationFixture {
  protected:
    void SetUp() override {
        Start(TempRoot());
        // Key state is static, so keys queued by another test are dropped here and again in
        // TearDown.
        engine::Input::Reset();
    }
    void TearDown() override { engine::Input::Reset(); }

    LifeManager& Create() {
        // Remembered so that Restart, and the tests that loop, can destroy the current manager.
        object = &engine::GameObject::Create("Lives");
        return object->AddComponent<LifeManager>();
    }
    // Quits the app (the manager goes, the file is reopened), leaves it away for `away` seconds of wall
    // clock and starts it again: start-up load and the first focus gain.
    LifeManager& Restart(double away) {
        // The manager has to be gone before the file is reopened and the clock moved, or it would
        // live through the time away as if the app were still running.
        engine::Destroy(*object);
        Step();
        RestartPrefs();
        clock.AdvanceWall(away);
        LifeManager& lives = Create();
        engine::AppFocus::changed.Invoke(true);
        return lives;
    }
    // A stock of `count` lives whose regeneration clock starts now.
    LifeManager& WithLives(int count) {
        LifeManager& lives = Create();
        // The manager starts full, so WithLives(3) spends 2. That first spend from a full stock is
        // what starts the wait.
        lives.DecreaseEnergy(Configs::maxLife - count);
        return lives;
    }
    static std::int64_t Now() { return TGlobal::GetUnixTime(); }

    engine::GameObject* object = nullptr;
    // Attached to the loop, so that queued keys are handled by Step.
    engine::InputSystem input{loop, nullptr};
};

TEST_F(Lives, ANewPlayerHasFullLivesAndSpendingSavesTheCount) {
    LifeManager& lives = Create();
    EXPECT_EQ(lives.currentEnergy, Configs::maxLife);
    int decreased = -1;
    auto h = lives.OnEnergyDecreased.Add([&](int n) { decreased = n; });
    EXPECT_TRUE(lives.DecreaseEnergy(1));
    EXPECT_EQ(lives.currentEnergy, 4);
    EXPECT_EQ(decreased, 4);
    EXPECT_EQ(engine::Prefs::GetInt("CurrentEnergy"), 4);
    EXPECT_EQ(engine::Prefs::GetInt64("LastEnergyIncreaseTime"), Now());
    // The listener writes to a local of this test, while the manager lives on after the body
    // returns.
    lives.OnEnergyDecreased.Remove(h);
}

TEST_F(Lives, SpendingNeedsEnoughLivesAndCostsNothingDuringLimitlessTime) {
    LifeManager& lives = WithLives(0);
    EXPECT_FALSE(lives.DecreaseEnergy(1));
    EXPECT_EQ(lives.currentEnergy, 0);
    lives.AddLimitlessEnergyTime(30);
    EXPECT_TRUE(lives.DecreaseEnergy(1));
    EXPECT_EQ(lives.currentEnergy, 0);
    // Limitless time counts as full, even with no lives in stock.
    EXPECT_TRUE(lives.IsMaxLife());
}

TEST_F(Lives, AddingIsCappedAndOnlyUncappedGainsCountAsReceived) {
    LifeManager& lives = WithLives(3);
    lives.AddEnergy(1);
    EXPECT_EQ(lives.currentEnergy, 4);
    EXPECT_EQ(UserInfo::LivesReceived, 1);
    lives.AddEnergy(3);
    EXPECT_EQ(lives.currentEnergy, Configs::maxLife);
    // 4 + 3 is cut to 5, and the one life that did fit is not counted as received either.
    EXPECT_EQ(UserInfo::LivesReceived, 1);
    EXPECT_EQ(engine::Prefs::GetInt("CurrentEnergy"), 5);
}

TEST_F(Lives, ALifeRegeneratesAfterExactlyTheIntervalAndTheTimerCountsUp) {
    LifeManager& lives = WithLives(3);
    const std::int64_t spent = Now();
    int since = -1;
    std::vector<int> increased;
    auto t = lives.OnTimeChange.Add([&](int s) { since = s; });
    auto i = lives.OnEnergyIncreased.Add([&](int n) { increased.push_back(n); });
    // Subtracting the time already passed since the spend lands the clock on second 899 exactly,
    // one short of the interval.
    clock.AdvanceWall(Configs::lifeRegenInterval - 1 - (Now() - spent));
    Step();
    EXPECT_EQ(since, Configs::lifeRegenInterval - 1);
    EXPECT_EQ(lives.currentEnergy, 3);
    clock.AdvanceWall(1);
    Step();
    EXPECT_EQ(lives.currentEnergy, 4);
    EXPECT_EQ(increased, std::vector<int>{4});
    // The stamp moves on by one whole interval from the spend, so waiting time beyond it is not
    // lost.
    EXPECT_EQ(lives.lastEnergyIncreaseTime, spent + Configs::lifeRegenInterval);
    EXPECT_EQ(engine::Prefs::GetInt("CurrentEnergy"), 4);
    lives.OnTimeChange.Remove(t);
    lives.OnEnergyIncreased.Remove(i);
}

TEST_F(Lives, TimeAwayGivesOneLifePerWholeIntervalUpToTheCap) {
    struct Case {
        int lives;
        double away;
        int expected;
        std::int64_t clockBehindNow;  // how long the next life has already been waited for
    };
    const int interval = Configs::lifeRegenInterval;
    // With a 900 second interval, 1000 seconds give one life and leave 100 of waiting, and 2750
    // give three and leave 50. 5000 hold five whole intervals and fill the stock, while 100 give
    // nothing.
    for (const Case& c : {Case{2, 1000, 3, 100}, Case{1, 3.0 * interval + 50, 4, 50}, Case{0, 5000, 5, 0},
                          Case{3, 100, 3, 100}}) {
        SCOPED_TRACE(c.away);
        // Without this, the manager would load the previous case's count and WithLives would spend
        // from that.
        engine::Prefs::DeleteAll();
        WithLives(c.lives);
        LifeManager& lives = Restart(c.away);
        EXPECT_EQ(lives.currentEnergy, c.expected);
        // A full stock is not waiting for a life, so there is no remainder to check.
        if (c.expected < Configs::maxLife) {
            EXPECT_EQ(Now() - lives.lastEnergyIncreaseTime, c.clockBehindNow);
        }
        const int before = lives.currentEnergy;
        Step();
        // The frame after the catch-up must not credit the same time again.
        EXPECT_EQ(lives.currentEnergy, before);
        engine::Destroy(*object);
        Step();
    }
}

TEST_F(Lives, TheNextLifeAfterACatchUpComesTheRestOfTheIntervalLater) {
    WithLives(2);
    LifeManager& lives = Restart(1000);
    ASSERT_EQ(lives.currentEnergy, 3);
    // 1000 seconds away used 900 and left 100 already waited, so the next life is due after 800
    // more: 799 is too early and one further second is enough.
    clock.AdvanceWall(799);
    Step();
    EXPECT_EQ(lives.currentEnergy, 3);
    clock.AdvanceWall(1);
    Step();
    EXPECT_EQ(lives.currentEnergy, 4);
}

TEST_F(Lives, AClockSetBackMintsNoLivesAndTakesNone) {
    WithLives(2);
    const std::int64_t saved = Now();
    LifeManager& lives = Restart(-10.0 * Configs::lifeRegenInterval);
    EXPECT_EQ(lives.currentEnergy, 2);
    // The saved stamp now lies in the future and is kept. Moving it back to the present would lose
    // the wait once the clock is right again.
    EXPECT_EQ(lives.lastEnergyIncreaseTime, saved);
    // Back to the true time: the wait since the spend still counts.
    clock.AdvanceWall(10.0 * Configs::lifeRegenInterval + Configs::lifeRegenInterval);
    engine::AppFocus::changed.Invoke(true);
    // Ten intervals back and eleven forward make one interval since the spend, which is worth one
    // life.
    EXPECT_EQ(lives.currentEnergy, 3);
}

TEST_F(Lives, LimitlessTimeAddsUpSpendsNoLifeAndRunsOutOnTime) {
    LifeManager& lives = WithLives(2);
    clock.SetFrameDelta(0.25);
    Step();  // the first frame lasts no time
    bool ended = false;
    std::vector<int> increased;
    auto e = lives.OnEndLimitlessTime.Add([&] { ended = true; });
    auto i = lives.OnEnergyIncreased.Add([&](int n) { increased.push_back(n); });
    int changes = 0;
    auto c = lives.OnEnergyChange.Add([&] { ++changes; });
    lives.AddLimitlessEnergyTime(600);
    lives.AddLimitlessEnergyTime(600);
    // The second grant adds to the first and does not replace it.
    EXPECT_FLOAT_EQ(lives.currentLimitlessEnergyTime(), 1200);
    lives.AddEnergy(1);
    // Adding a life during limitless time raises OnEnergyChange but not OnEnergyIncreased, though
    // the count does rise to 3.
    EXPECT_TRUE(increased.empty());
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(lives.DecreaseEnergy(1));
    EXPECT_EQ(lives.currentEnergy, 3);
    // 1200 seconds at 4 frames each are 4800 frames; stopping one short leaves the last quarter
    // second.
    Step(1200 * 4 - 1);
    EXPECT_FALSE(ended);
    EXPECT_GT(lives.currentLimitlessEnergyTime(), 0);
    Step();
    EXPECT_TRUE(ended);
    EXPECT_EQ(lives.currentLimitlessEnergyTime(), 0);
    EXPECT_FALSE(engine::Prefs::HasKey("LimitlessTime"));
    // Regeneration went on underneath; the end announces the count as it stands.
    EXPECT_EQ(increased.back(), lives.currentEnergy);
    // Spending costs a life again as soon as the limitless time is over.
    EXPECT_TRUE(lives.DecreaseEnergy(1));
    EXPECT_EQ(lives.currentEnergy, increased.back() - 1);
    lives.OnEndLimitlessTime.Remove(e);
    lives.OnEnergyIncreased.Remove(i);
    lives.OnEnergyChange.Remove(c);
}

TEST_F(Lives, TheCountTheNextLifeAndLimitlessTimeSurviveARestart) {
    LifeManager& first = WithLives(3);
    const std::int64_t clockAtSpend = first.lastEnergyIncreaseTime;
    first.AddLimitlessEnergyTime(600);
    clock.SetFrameDelta(0.25);
    Step(400);  // 100 s in the app
    LifeManager& lives = Restart(50);
    EXPECT_EQ(lives.currentEnergy, 3);
    EXPECT_EQ(lives.lastEnergyIncreaseTime, clockAtSpend);
    // 600 granted, less 100 in the app and 50 away, leaves 450.
    EXPECT_NEAR(lives.currentLimitlessEnergyTime(), 450, 1);
    // A second catch-up (focus back) finds no more time away.
    engine::AppFocus::changed.Invoke(false);
    // The 50 seconds away were used up by the first catch-up; counting them twice would give 400.
    engine::AppFocus::changed.Invoke(true);
    EXPECT_NEAR(lives.currentLimitlessEnergyTime(), 450, 1);
}

TEST_F(Lives, LimitlessTimeCountsTheTimeAwayAndEndsWhenItWasUsedUp) {
    struct Case {
        double away;
        float left;  // 0: ended
    };
    // 300 seconds less 200 leaves 100, and 400 away uses them all up. A clock set back an hour
    // counts as no time away, so the full 300 remain.
    for (const Case& c : {Case{200, 100}, Case{400, 0}, Case{-3600, 300}}) {
        SCOPED_TRACE(c.away);
        engine::Prefs::DeleteAll();
        LifeManager& first = WithLives(4);
        first.AddLimitlessEnergyTime(300);
        engine::AppFocus::changed.Invoke(false);
        LifeManager& lives = Restart(c.away);
        EXPECT_NEAR(lives.currentLimitlessEnergyTime(), c.left, 0.05);
        // The key is removed once the time has run out, so a later start finds nothing to resume.
        EXPECT_EQ(engine::Prefs::HasKey("LimitlessTime"), c.left > 0);
        engine::Destroy(*object);
        Step();
    }
}

TEST_F(Lives, SpendingTheLastLifeWhileALifeIsDueLeavesOne) {
    LifeManager& lives = WithLives(1);
    clock.AdvanceWall(Configs::lifeRegenInterval);
    // The due life has not been credited yet, as no frame has run since the clock moved, so this
    // takes the count from 1 to 0.
    EXPECT_TRUE(lives.DecreaseEnergy(1));
    EXPECT_EQ(lives.currentEnergy, 0);
    Step();
    EXPECT_EQ(lives.currentEnergy, 1);
    // The spend did not restart the wait, because the stock was not full. The life arrives one
    // interval after the earlier stamp, which is exactly now.
    EXPECT_EQ(lives.lastEnergyIncreaseTime, Now());
    EXPECT_EQ(engine::Prefs::GetInt("CurrentEnergy"), 1);
}

TEST_F(Lives, SpendingFromAFullStockStartsAFreshWait) {
    LifeManager& lives = Create();
    // Waiting with a full stock earns nothing. Had these 5000 seconds counted, the next frame
    // would have given the spent life straight back.
    clock.AdvanceWall(5000);
    lives.DecreaseEnergy(1);
    EXPECT_EQ(lives.lastEnergyIncreaseTime, Now());
    clock.AdvanceWall(Configs::lifeRegenInterval - 1);
    Step();
    EXPECT_EQ(lives.currentEnergy, 4);
}

TEST_F(Lives, AFocusGainBeforeAnythingWasSavedDoesNothing) {
    LifeManager& lives = Create();
    // Set on the field directly, so nothing reaches the preferences. The focus gain must leave
    // this value alone and not load a count that was never saved.
    lives.currentEnergy = 2;
    engine::AppFocus::changed.Invoke(true);
    EXPECT_EQ(lives.currentEnergy, 2);
    EXPECT_TRUE(lives.firstOpenApp);
    EXPECT_FALSE(engine::Prefs::HasKey("CurrentEnergy"));
}

TEST_F(Lives, DebugKeysAddALifeAndTenLimitlessSecondsInDebugBuildsOnly) {
    LifeManager& lives = WithLives(2);
    Step();
    engine::Input::QueueKeyDown('p');
    engine::Input::QueueKeyDown('l');
    Step();
#ifndef NDEBUG
    EXPECT_EQ(lives.currentEnergy, 3);
    // Compared with 9 and not 10, because the frame that adds the ten seconds may also take its
    // own length off.
    EXPECT_GT(lives.currentLimitlessEnergyTime(), 9);
#else
    EXPECT_EQ(lives.currentEnergy, 2);
    EXPECT_EQ(lives.currentLimitlessEnergyTime(), 0);
#endif
}

}  // namespace
