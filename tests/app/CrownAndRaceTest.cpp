// The crown challenge and the level race in the real app booted headless, tapped through the real pointer
// path: the challenge's unlock at level index 10, a won level's crowns paying the steps they reach, a
// session's end and the next colour at the next home start; a race whose opponents moved on while the app
// was closed, a timed-out race shown once, and a race start that a change of time zone does not move.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "StartupHarness.h"
#include "engine/core/Clock.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "game/events/ClaimYourRewardCanvas.h"
#include "game/events/CrownChallengeIntroduceManager.h"
#include "game/events/CrownPayout.h"
#include "game/events/CrownRoadMapManager.h"
#include "game/events/HomeBtnLevelRace.h"
#include "game/events/LevelRaceManager.h"
#include "game/events/LevelRacePopUpUnlock.h"
#include "game/events/MenuCrownChallenge.h"
#include "game/foundation/Configs.h"
#include "game/foundation/DateTime.h"
#include "game/foundation/LocalDataManager.h"
#include "game/foundation/ZorvManager.h"
#include "game/home/MenuController.h"

namespace {

using startup_test::FreshDir;
using startup_test::PlayAccepted;
using startup_test::StartupHarness;

// Upper bound in frames, not a delay: StepUntil stops stepping once its condition holds, and the
// surrounding assertion fails if the bound runs out first.
constexpr int kMenuFrames = 900;

// The cast is to a reference, so a loop running on another kind of clock throws std::bad_cast here
// instead of letting a test go on with time it cannot set.
engine::ManualClock& ClockOf(StartupHarness& h) {
    return dynamic_cast<engine::ManualClock&>(h.game->Loop().GetClock());
}

// Returns the first button under root whose object carries the name. A missing button throws, so
// the test fails with that name in its message instead of tapping a null pointer.
engine::Button& ButtonNamed(engine::GameObject& root, const std::string& name) {
    for (engine::Button* b : root.GetComponentsInChildren<engine::Button>())
        if (b->GetGameObject().GetName() == name) return *b;
    throw std::runtime_error("no button " + name);
}

// Each test gets its own data directory, removed when the fixture is destroyed. The harnesses are
// locals of the test bodies, so they are gone before that, and two of them can run one after the
// other on the same saved data.
class CrownAndRaceTest : public ::testing::Test {
  protected:
    CrownAndRaceTest() : dataDir(FreshDir("crown-race")) {}
    ~CrownAndRaceTest() override { std::filesystem::remove_all(dataDir); }

    // Loads the menu scene again within the running app. The first wait needs Play to be refused,
    // because the old menu still accepts it and would satisfy the second wait at once; the second
    // then sees the new menu's flow through to its end.
    void ReloadMenu(StartupHarness& h) {
        ZorvManager::Instance->LoadSceneSplash("Menu").Forget();
        ASSERT_TRUE(h.StepUntil([&] { return h.ActiveScene() == "Menu" && !PlayAccepted(); }, 120));
        ASSERT_TRUE(h.StepUntil(PlayAccepted, kMenuFrames));
    }

    std::filesystem::path dataDir;
};

TEST_F(CrownAndRaceTest, ReachingLevelIndexTenUnlocksTheChallengeAndTheFlowWaitsForItsRoadMap) {
    StartupHarness h(dataDir);
    // Written before Enter so that the first home start finds a win at index 9 and advances it to
    // 10, the index that unlocks the challenge.
    Configs::LevelIndex = 9;
    Configs::IsNextLevel = true;
    h.Enter();
    ASSERT_TRUE(h.StepUntil([&] { return h.AtMenu() && Configs::LevelIndex == 10; }, kMenuFrames));
    ASSERT_TRUE(h.StepUntilPastAnnouncements(
        [] { return engine::Prefs::HasKey(MenuCrownChallenge::ShowTutCrownKey); }, 900));
    // The unlock highlight turns the widget on a second later.
    ASSERT_TRUE(h.StepUntil([] { return Configs::ISCROWCHALLENGEUNLOCK; }, 120));
    EXPECT_EQ(Configs::ActiveCrown.Get(), "crown_blue");
    // A refusal proves little on the first frame, so the flow gets 90 frames in which it could
    // wrongly open Play.
    h.Step(90);
    EXPECT_FALSE(PlayAccepted()) << "the flow waits for the player to open the challenge";

    MenuCrownChallenge& crown = *MenuCrownChallenge::instance;
    h.TapUi(*crown.group->GetGameObject().GetComponent<engine::Button>());
    ASSERT_TRUE(h.StepUntil([] { return engine::FindObjectOfType<CrownChallengeIntroduceManager>(); }, 120));
    // The wait above ends on the first frame the popup is found; these frames pass before its
    // button is tapped.
    h.Step(40);
    h.TapUi(
        ButtonNamed(engine::FindObjectOfType<CrownChallengeIntroduceManager>()->GetGameObject(), "BtnOk"));
    ASSERT_TRUE(h.StepUntil([] { return static_cast<bool>(CrownRoadMapManager::instance); }, 120))
        << "the first close of the introduction opens the road map";
    EXPECT_FALSE(PlayAccepted());
    h.Step(40);
    h.TapUi(ButtonNamed(CrownRoadMapManager::instance->GetGameObject(), "BtnClose"));
    ASSERT_TRUE(h.StepUntil(PlayAccepted, 120));
    EXPECT_TRUE(engine::Prefs::HasKey(CrownChallengeIntroduceManager::FirstOpenKey));
}

TEST_F(CrownAndRaceTest, AWonLevelsCrownsJoinTheTotalAndPayEveryStepTheyReachWithCarryOver) {
    const std::vector<RewardThresholdNode> track =
        LocalDataManager::BuiltInCrownTracks()[0].rewardThresholdNode;
    // Thresholds count per step and are not cumulative, so reaching the second step takes the sum
    // of both.
    const int twoSteps = track[0].requiredThreshold + track[1].requiredThreshold;
    StartupHarness h(dataDir);
    Configs::LevelIndex = 15;  // the next level brings no gift popup to tap
    engine::Prefs::SetInt(MenuCrownChallenge::ShowTutCrownKey, 1);
    h.Enter();
    ASSERT_TRUE(h.StepUntil([&] { return h.AtMenu() && PlayAccepted(); }, kMenuFrames));
    // Both baselines are read after the first home flow has finished, so whatever it grants is not
    // mistaken for part of the payout.
    const int coins = Configs::Coin;
    // Drops the first six characters of the icon name and uses the rest as the booster's name in
    // the preference key. This is the second reward of the second step, the one expected to stay
    // unpaid.
    const std::string boosterKey = "BOOST_COUNT_" + track[1].rewardItemData[1].icon.substr(6);
    const int boosters = engine::Prefs::GetInt(boosterKey);

    // The level scene leaves its crowns and its win.
    Configs::CurrentCrownCollected = twoSteps + 3;
    Configs::IsNextLevel = true;
    ZorvManager::Instance->LoadSceneSplash("Menu").Forget();
    ASSERT_TRUE(h.StepUntil([] { return engine::FindObjectOfType<ClaimYourRewardCanvas>(); }, kMenuFrames))
        << "the paid steps wait in the claim popup";
    ClaimYourRewardCanvas& claim = *engine::FindObjectOfType<ClaimYourRewardCanvas>();
    EXPECT_GE(claim.itemContainer->GetChildCount(), 2);
    EXPECT_EQ(static_cast<int>(Configs::CurrentRoadMapLevel), 2) << "the payout is stored before the claim";
    EXPECT_FALSE(PlayAccepted());
    // The claim button must be both shown and interactable before the tap, which may come well
    // after the popup itself is found.
    ASSERT_TRUE(h.StepUntil(
        [&] { return claim.btnClaim->GetGameObject().IsActiveSelf() && claim.btnClaim->IsInteractable(); },
        300));
    h.TapUi(*claim.btnClaim);
    ASSERT_TRUE(h.StepUntil(PlayAccepted, kMenuFrames));
    EXPECT_EQ(static_cast<int>(Configs::CurrentCrownCollected), 0);
    // The win brought twoSteps + 3 crowns: the first step takes its threshold, the second takes
    // its own, and 3 remain towards the third.
    EXPECT_EQ(static_cast<int>(Configs::TotalCrownsCollected), 3);
    EXPECT_EQ(static_cast<int>(Configs::CurrentRoadMapLevel), 2);
    EXPECT_TRUE(engine::Prefs::HasKey("node_key0"));
    EXPECT_TRUE(engine::Prefs::HasKey("node_key1"));
    EXPECT_TRUE(CrownPayout::Pending().empty());
    // A lower bound that covers the first step's coins; the exact sum is not checked here.
    EXPECT_GE(static_cast<int>(Configs::Coin), coins + track[0].rewardItemData[0].count);
    EXPECT_EQ(engine::Prefs::GetInt(boosterKey), boosters) << "only a step's first reward is paid";
}

TEST_F(CrownAndRaceTest, ASessionEndsAfterSixHoursAndTheNextColourStartsAtTheNextHomeStart) {
    // Taken from the first run's clock so that the second harness can be set relative to it. The
    // inner block destroys the first harness before the second opens the same data.
    std::int64_t wall = 0;
    {
        StartupHarness h(dataDir);
        Configs::LevelIndex = 12;
        wall = ClockOf(h).UtcEpochSeconds();
        h.Enter();
        ASSERT_TRUE(h.StepUntil([&] { return h.AtMenu() && PlayAccepted(); }, kMenuFrames));
        EXPECT_EQ(Configs::ActiveCrown.Get(), "crown_blue");
        Configs::TotalCrownsCollected = 4;
    }
    StartupHarness later(dataDir);
    // 21800 s after the first reading: the six-hour session of 21600 s is over, and the spare 200
    // s cover the time the first run took to start it.
    ClockOf(later).SetUtc(wall + 6 * 3600 + 200);
    later.Enter();
    ASSERT_TRUE(later.StepUntil([&] { return later.AtMenu() && PlayAccepted(); }, kMenuFrames));
    EXPECT_EQ(Configs::ActiveCrown.Get(), "crown_green");
    EXPECT_EQ(static_cast<int>(Configs::TotalCrownsCollected), 0);
    const auto end = DateTime::Parse(engine::Prefs::GetString(MenuCrownChallenge::SessionEndTimeKey));
    ASSERT_TRUE(end);
    // The stored end is compared with local time, not UTC. The 30 s of tolerance allow for the
    // frames between the session's start and this check.
    EXPECT_NEAR(static_cast<double>(end->ToEpochSeconds() - ClockOf(later).LocalEpochSeconds()), 21600, 30);
}

TEST_F(CrownAndRaceTest, ARaceStartedThenClosedTwentyMinutesShowsItsOpponentsMovedOnAtTheNextStart) {
    std::int64_t wall = 0;
    {
        StartupHarness h(dataDir);
        Configs::LevelIndex = 10;
        wall = ClockOf(h).UtcEpochSeconds();
        h.Enter();
        ASSERT_TRUE(h.StepUntil([&] { return h.AtMenu() && PlayAccepted(); }, kMenuFrames));
        h.TapUi(*HomeBtnLevelRace::Instance()->GetGameObject().GetComponentInChildren<engine::Button>());
        ASSERT_TRUE(h.StepUntil([] { return engine::FindObjectOfType<LevelRacePopUpUnlock>(); }, 120));
        h.Step(40);
        h.TapUi(ButtonNamed(engine::FindObjectOfType<LevelRacePopUpUnlock>()->GetGameObject(), "BtnStart"));
        ASSERT_TRUE(LevelRaceManager::IsRaceStart());
        EXPECT_TRUE(LevelRaceManager::instance->container->GetGameObject().IsActiveSelf());
        for (const LevelRacePlayer& p : LevelRaceManager::instance->levelRacePlayers)
            EXPECT_EQ(p.CurrentProgress(), 0);
    }
    StartupHarness later(dataDir);
    ClockOf(later).SetUtc(wall + 20 * 60);
    later.Enter();
    ASSERT_TRUE(later.StepUntil([&] { return later.AtMenu() && PlayAccepted(); }, kMenuFrames));
    LevelRaceManager& race = *LevelRaceManager::instance;
    int moved = 0;
    for (const LevelRacePlayer& p : race.levelRacePlayers) {
        if (p.IsPlayer) continue;
        // Works on a copy, so the recomputation leaves the race's own player untouched.
        LevelRacePlayer pace = p;
        pace.UpdateCurrentProgress(0, race.SeasonMaxProgress);
        int due = 0;
        // Counts the path entries already due, each comparison adding 0 or 1. For example, entries
        // 60, 120 and 99999 against a duration of 1200 s give 2.
        for (int seconds : pace.ListLevelPath) due += seconds <= race.currentSeasonDuration;
        EXPECT_EQ(p.CurrentProgress(), due) << p.processLevelPath;
        moved += due;
    }
    // Without this, a race in which nobody moved would also match its expected progress.
    EXPECT_GT(moved, 0);
    // The 20 closed minutes count in full, with less than one minute of running time on top.
    EXPECT_GE(race.currentSeasonDuration, 1200);
    EXPECT_LT(race.currentSeasonDuration, 1260);
}

TEST_F(CrownAndRaceTest,
       ATimedOutRaceWithFewerThanThreeFinishersIsShownOnceAndItsStartSurvivesATimeZoneChange) {
    std::string start;
    {
        StartupHarness h(dataDir);
        Configs::LevelIndex = 10;
        h.Enter();
        ASSERT_TRUE(h.StepUntil([&] { return h.AtMenu() && PlayAccepted(); }, kMenuFrames));
        LevelRaceManager& race = *LevelRaceManager::instance;
        race.Show();
        start = engine::Prefs::GetString(LevelRaceManager::StartTimeKey);
        // Two entries fall due within two minutes, while the third, at over 27 hours, is still far
        // off when the race times out, so no opponent completes this path.
        for (LevelRacePlayer& p : race.levelRacePlayers)
            if (!p.IsPlayer) p.processLevelPath = ",60,120,99999";
        race.SaveLevelRaceData();

        // A new time zone moves the phone's clock, not the race.
        ClockOf(h).SetUtcOffset(9 * 3600);
        // If the start were measured in local time, the nine-hour shift would add 32400 s to the
        // duration and break the 120 s bound below.
        ReloadMenu(h);
        EXPECT_EQ(engine::Prefs::GetString(LevelRaceManager::StartTimeKey), start);
        EXPECT_LT(LevelRaceManager::instance->currentSeasonDuration, 120);
        EXPECT_FALSE(LevelRaceManager::instance->container->GetGameObject().IsActiveSelf());

        // Moves the clock 1860 s on, enough for the race to have timed out at the next menu start.
        ClockOf(h).AdvanceWall(31 * 60);
        ReloadMenu(h);
        EXPECT_TRUE(LevelRaceManager::instance->container->GetGameObject().IsActiveSelf())
            << "the home flow shows the end";
        EXPECT_FALSE(LevelRaceManager::instance->IsRewardedAvailable);
        ReloadMenu(h);
        EXPECT_FALSE(LevelRaceManager::instance->container->GetGameObject().IsActiveSelf()) << "only once";
        // The race still counts as started after its end was shown, so the popup staying hidden
        // does not come from a cleared start.
        EXPECT_TRUE(LevelRaceManager::IsRaceStart());
    }
}

}  // namespace
