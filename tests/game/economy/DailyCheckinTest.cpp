// The seven-day check-in: which cell is claimable on which calendar day, what a claim pays and stores, and
// a claiming process killed at random moments, after which no claim is lost or paid twice.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "../foundation/FoundationFixture.h"
#include "../foundation/FoundationUiFixture.h"
#include "engine/prefs/Prefs.h"
#include "game/economy/LifeManager.h"
#include "game/economy/popups/DailyRewardController.h"
#include "game/economy/popups/DailyRewardElement.h"
#include "game/events/RewardGrant.h"
#include "game/foundation/Configs.h"
#include "game/foundation/TGlobal.h"
#include "game/foundation/UiManager.h"

namespace {

using Status = DailyRewardDayStatus;
constexpr double kDay = 86400;

class DailyCheckin : public foundation_test::FoundationFixture {
  protected:
    void SetUp() override {
        Start(TempRoot());
        // 10:00 on a day, so a few hours either way stay on it.
        clock.SetUtc(1767225600 + 10 * 3600);
    }

    // Works out the seven cells' states from the store and the clock, without any popup. The count
    // of received days and the new-day flag are read once, so the whole row describes the same
    // moment.
    static std::vector<Status> Statuses() {
        std::vector<Status> all;
        const int received = DailyRewardController::GetDayReceived();
        const bool isNew = DailyRewardController::IsNewDayToReward();
        for (int day = 1; day <= 7; ++day)
            all.push_back(DailyRewardElement::GetDailyRewardDayStatus(day, received, isNew));
        return all;
    }
    // Spells out the start of a row and fills the rest up to seven with Pending: Row({Rewarded,
    // NextDay}) is those two followed by five Pending.
    static std::vector<Status> Row(std::initializer_list<Status> first) {
        std::vector<Status> row(first);
        row.resize(7, Status::Pending);
        return row;
    }
    // Pays in gold because, unlike lives, it needs no service in this scene.
    static bool Claim(int day, int coins = 10) {
        return DailyRewardController::ClaimDay(day, RewardItemData("Gold", coins));
    }
};

TEST_F(DailyCheckin, OneDayBecomesClaimablePerCalendarDayInOrder) {
    EXPECT_EQ(Statuses(), Row({Status::CurrentDay}));
    ASSERT_TRUE(Claim(1));
    EXPECT_EQ(Statuses(), Row({Status::Rewarded, Status::NextDay}));
    clock.AdvanceWall(10 * 3600);  // 20:00, still the same day
    EXPECT_EQ(Statuses(), Row({Status::Rewarded, Status::NextDay}));
    // Only 14 hours have passed since the claim, yet day 2 opens: the calendar date decides, not a
    // full 24 hours.
    clock.AdvanceWall(4 * 3600);  // past midnight
    EXPECT_EQ(Statuses(), Row({Status::Rewarded, Status::CurrentDay}));
    ASSERT_TRUE(Claim(2));
    EXPECT_EQ(Statuses(), Row({Status::Rewarded, Status::Rewarded, Status::NextDay}));
    // A week away: the next day waits, nothing is skipped or lost.
    clock.AdvanceWall(7 * kDay);
    EXPECT_EQ(Statuses(), Row({Status::Rewarded, Status::Rewarded, Status::CurrentDay}));
}

TEST_F(DailyCheckin, AfterDaySevenEveryCellIsClaimedForGood) {
    for (int day = 1; day <= 7; ++day) {
        ASSERT_FALSE(DailyRewardController::AllDaysClaimed());
        ASSERT_TRUE(Claim(day));
        clock.AdvanceWall(kDay);
    }
    EXPECT_TRUE(DailyRewardController::AllDaysClaimed());
    // A month later the row is still all Rewarded; the check-in does not start over at day 1 by
    // itself.
    clock.AdvanceWall(30 * kDay);
    EXPECT_EQ(Statuses(), std::vector<Status>(7, Status::Rewarded));
}

TEST_F(DailyCheckin, AnUnreadableDateCountsAsANewDayAndAClockBefore2020AsNone) {
    // The last two begin with valid digits, so a date counts as readable only if the whole string
    // is a number; a single trailing space spoils it.
    for (const char* date : {"", "tomorrow", "17672256OO", "1767225600 "}) {
        SCOPED_TRACE(date);
        engine::Prefs::SetString("IsNewDayToReward", date);
        EXPECT_TRUE(DailyRewardController::IsNewDayToReward());
    }
    // A missing date would otherwise make day 1 claimable, as in the first test. Here the early
    // clock alone turns all seven cells Pending.
    engine::Prefs::DeleteKey("IsNewDayToReward");
    clock.SetUtc(1500000000);  // 2017
    EXPECT_EQ(Statuses(), Row({}));
}

TEST_F(DailyCheckin, AClaimPaysItsRewardAndStoresTheDayAndTheDate) {
    auto& cell = engine::GameObject::Create("Day1").AddComponent<DailyRewardElement>();
    cell.InitDay(RewardItemData("Gold", 50), 1);
    int claims = 0;
    cell.onClaimed = [&](DailyRewardElement&) { ++claims; };
    cell.ClickThis();
    cell.ClickThis();  // a second tap finds the day claimed
    EXPECT_EQ(claims, 1);
    EXPECT_EQ(Configs::Coin, Configs::default_coin + 50);
    EXPECT_EQ(engine::Prefs::GetInt("DAILY_REWARD_DAY1"), 1);
    // The claim was made at 10:00, but the stored value is the start of that day, 36000 seconds
    // earlier.
    EXPECT_EQ(engine::Prefs::GetString("IsNewDayToReward"), std::to_string(1767225600));
    EXPECT_EQ(cell.dailyRewardDayStatus, Status::Rewarded);

    auto& later = engine::GameObject::Create("Day2").AddComponent<DailyRewardElement>();
    later.InitDay(RewardItemData("Gold", 70), 2);
    later.ClickThis();  // NextDay: not claimable today
    EXPECT_EQ(Configs::Coin, Configs::default_coin + 50);
    EXPECT_FALSE(DailyRewardController::IsDayClaimed(2));
}

TEST_F(DailyCheckin, ARewardThatCannotBePaidClaimsNothing) {
    // Lives need the lives service, which this scene lacks; "Chest" is no reward type.
    for (const char* type : {"Life", "Chest"}) {
        SCOPED_TRACE(type);
        EXPECT_FALSE(DailyRewardController::ClaimDay(1, RewardItemData(type, 1)));
        EXPECT_FALSE(DailyRewardController::IsDayClaimed(1));
        // A refused claim must not leave a date behind either, or the player would have to wait
        // until the next day to try again.
        EXPECT_FALSE(engine::Prefs::HasKey("IsNewDayToReward"));
    }
}

TEST_F(DailyCheckin, TheShippedRewardsAreSevenAndEachCanBePaid) {
    std::ifstream file(ShippedAssets() / "ZorvResources/UI/DailyCheckin/DailyRewardData.json");
    const DailyRewardData rewards = nlohmann::json::parse(file).get<DailyRewardData>();
    ASSERT_EQ(rewards.data.size(), 7u);
    for (const RewardItemData& reward : rewards.data) {
        SCOPED_TRACE(reward.icon);
        EXPECT_GT(reward.count, 0);
        EXPECT_TRUE(reward.icon == "Gold" || reward.icon == "Life" || reward.icon == "InfinityLifeTime");
        // Comparing the two conditions checks both directions: the timed reward carries "s", and
        // no other reward does.
        EXPECT_EQ(reward.contact == "s", reward.icon == "InfinityLifeTime");
    }
}

// --- killed mid-claim ----------------------------------------------------------------------------------

// Day d pays 2^(d-1) coins, so the coins paid in a cycle name exactly the days claimed in it.
constexpr int kFullCycle = 127;
// Key of the number of finished seven-day cycles. It lives in the same store as the claims so that
// it can change in one batch with them.
constexpr const char* kCycles = "test_cycles";

// Runs the claimer in a forked child and kills it from the parent. The child reports through a
// pipe what the store confirmed; the parent then reopens the file and compares coins, claimed days
// and reports.
class DailyCheckinKill : public DailyCheckin {
  protected:
    // The claiming process: a day's claim each calendar day; after day 7 the check-in is wiped (in one
    // batch that also counts the cycle) and starts again. Reports each claim the store acknowledged.
    [[noreturn]] void RunClaimer(int reportFd) {
        engine::PreferenceStore own(prefsDir / "prefs.db");
        engine::Prefs::Install(&own);
        // Go on from the last claim's day, as the player would after the restart.
        const std::string last = engine::Prefs::GetString("IsNewDayToReward");
        // The stored date is a day's start, so ten hours more puts the clock at 10:00 on the day
        // of the last claim. The loop's first step of one day then lands on a claimable day.
        if (!last.empty()) clock.SetUtc(std::stoll(last) + 10 * 3600);
        for (std::int64_t claims = 0;;) {
            // Resumes at the first unclaimed day. If the kill came after day 7 but before the
            // wipe, this loop has nothing to do and the wipe follows directly.
            for (int day = DailyRewardController::GetDayReceived() + 1; day <= 7; ++day) {
                clock.AdvanceWall(kDay);
                const Status status = DailyRewardElement::GetDailyRewardDayStatus(
                    day, DailyRewardController::GetDayReceived(), DailyRewardController::IsNewDayToReward());
                // Each failure leaves with its own code through _exit, which skips the cleanup the
                // child inherited from the test process. The parent sees an ordinary exit instead
                // of SIGKILL and fails the run.
                if (status != Status::CurrentDay) _exit(6);
                if (!Claim(day, 1 << (day - 1))) _exit(3);
                ++claims;
                // Reported only after the claim has returned, so a kill between the two leaves one
                // claim on file that nobody heard of. The number is this process's running total,
                // so the last one read is enough.
                if (write(reportFd, &claims, sizeof claims) != static_cast<ssize_t>(sizeof claims)) _exit(4);
            }
            // Deleting the flags and counting the cycle must land together. With the flags gone
            // and the count not raised, 127 paid coins would match no claimed day.
            engine::PrefsBatch wipe;
            for (int day = 1; day <= 7; ++day)
                engine::Prefs::DeleteKey("DAILY_REWARD_DAY" + std::to_string(day));
            engine::Prefs::SetInt(kCycles, engine::Prefs::GetInt(kCycles) + 1);
            if (!wipe.Commit()) _exit(5);
        }
    }

    struct Run {
        std::int64_t acknowledged = 0;
        bool killed = false;
    };
    // Starts the claimer, kills it `delay` after its first acknowledged claim and reaps it.
    Run RunAndKill(std::chrono::microseconds delay) {
        int fds[2];
        if (pipe(fds) != 0) return {};
        const pid_t pid = fork();
        if (pid == 0) {
            close(fds[0]);
            RunClaimer(fds[1]);
        }
        // While the parent held its copy of the write end, the reads below would never see the end
        // of the pipe and would block after the child's death.
        close(fds[1]);
        Run run;
        if (pid < 0) {
            close(fds[0]);
            return run;
        }
        std::int64_t n = 0;
        // Blocks until the first claim is reported, so the delay is measured from a claimer
        // already at work and not from its startup.
        if (read(fds[0], &n, sizeof n) == static_cast<ssize_t>(sizeof n)) run.acknowledged = n;
        std::this_thread::sleep_for(delay);
        // Reports written before the kill can still sit in the pipe; the loop below drains them
        // until the end of the pipe.
        kill(pid, SIGKILL);
        while (read(fds[0], &n, sizeof n) == static_cast<ssize_t>(sizeof n)) run.acknowledged = n;
        close(fds[0]);
        int status = 0;
        waitpid(pid, &status, 0);
        // If the child had already left through _exit, the signal changes nothing and the status
        // still shows the exit, so killed stays false.
        run.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        return run;
    }
};

TEST_F(DailyCheckinKill, AClaimKilledAtAnyMomentIsNeitherLostNorPaidTwice) {
    const int base = Configs::Coin;
    // The claimer opens the file itself: no connection may cross the fork.
    engine::Prefs::Install(nullptr);
    store.reset();
    // The delays differ from run to run; the seed is put in the failure message so that the same
    // sequence can be drawn again.
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delayMicros(0, 15000);
    std::int64_t acknowledgedSoFar = 0;
    for (int run = 0; run < 50; ++run) {
        SCOPED_TRACE(testing::Message() << "run " << run);
        const Run result = RunAndKill(std::chrono::microseconds(delayMicros(random)));
        ASSERT_TRUE(result.killed) << "the claimer ended on its own";
        acknowledgedSoFar += result.acknowledged;

        engine::PreferenceStore reopened(prefsDir / "prefs.db");
        engine::Prefs::Install(&reopened);
        const int claimedNow = DailyRewardController::GetDayReceived();
        // The claimed days must be an unbroken run from day 1: with a count of 3, days 1 to 3 are
        // claimed and 4 to 7 are not.
        for (int day = 1; day <= 7; ++day)
            EXPECT_EQ(DailyRewardController::IsDayClaimed(day), day <= claimedNow)
                << "days claimed out of order";
        const std::int64_t cycles = engine::Prefs::GetInt(kCycles);
        const std::int64_t paid = static_cast<std::int64_t>(Configs::Coin) - base;
        // Days 1 to n of an open cycle pay 2^n - 1 coins. After two full cycles and three days
        // that is 2 * 127 + 7 = 261; a lost or doubled payment shifts the sum.
        EXPECT_EQ(paid, cycles * kFullCycle + (1 << claimedNow) - 1)
            << "coins paid do not match the days claimed";
        // Every acknowledged claim is on file; at most the one in flight at the kill is there as well.
        const std::int64_t onFile = cycles * 7 + claimedNow;
        EXPECT_GE(onFile, acknowledgedSoFar);
        EXPECT_LE(onFile, acknowledgedSoFar + 1);
        // Carries on from what is really on file, so a claim that landed unreported is counted now
        // and the allowance of one does not pile up over the runs.
        acknowledgedSoFar = onFile;
        // The reopened store dies at the end of this pass, so it is uninstalled first; the next
        // fork then starts without an open connection.
        engine::Prefs::Install(nullptr);
    }
    // Gives the fixture back a store in place of the one dropped before the first fork.
    RestartPrefs();
}

}  // namespace

// --- the popup ------------------------------------------------------------------------------------------

namespace {

class DailyCheckinPopup : public foundation_test::FoundationUiFixture {
  protected:
    void SetUp() override {
        Start();
        clock.SetUtc(1767225600 + 10 * 3600);
        DailyRewardController::RegisterPrefab();
        // Rewards of lives can be paid only when this service exists.
        LifeManager::CreateForRun();
        ui = &engine::GameObject::Create("Ui").AddComponent<UiManager>();
    }
    DailyRewardController& Open() {
        // The loading task is not awaited; the wait below watches the popup itself. The last cell
        // holding day 7 shows that the row has been filled, which the existence of the popup alone
        // would not.
        ui->LoadDailyCheckin().Forget();
        EXPECT_TRUE(StepUntil([] {
            DailyRewardController* c = DailyRewardController::instance.Get();
            return c && c->dailyRewardElements.back()->day == 7;
        }));
        return *DailyRewardController::instance;
    }
    // Reads the states the cells actually hold, where Statuses() above computes them afresh.
    static std::vector<Status> Shown(const DailyRewardController& popup) {
        std::vector<Status> all;
        for (const auto& cell : popup.dailyRewardElements) all.push_back(cell->dailyRewardDayStatus);
        return all;
    }
    UiManager* ui = nullptr;
};

TEST_F(DailyCheckinPopup, ClaimingTheDayPaysAtOnceAnimatesAndClosesTheCheckIn) {
    DailyRewardController& popup = Open();
    std::vector<Status> expected(7, Status::Pending);
    expected[0] = Status::CurrentDay;
    EXPECT_EQ(Shown(popup), expected);
    const RewardItemData first = popup.dailyCheckData.data.front();
    ASSERT_EQ(first.icon, "Gold");
    popup.dailyRewardElements.front()->ClickThis();
    // Checked before another frame is stepped: the coins are paid by the tap itself and do not
    // wait for the animation.
    EXPECT_EQ(Configs::Coin, Configs::default_coin + first.count);
    EXPECT_TRUE(StepUntil([] { return !DailyRewardController::instance; }, 600));

    // The first popup is gone, so the new one has to build its row from the store: day 1 claimed,
    // day 2 next. Tapping day 2 on the same date claims nothing.
    DailyRewardController& again = Open();
    expected[0] = Status::Rewarded;
    expected[1] = Status::NextDay;
    EXPECT_EQ(Shown(again), expected);
    again.dailyRewardElements[1]->ClickThis();
    EXPECT_FALSE(DailyRewardController::IsDayClaimed(2));
}

}  // namespace
