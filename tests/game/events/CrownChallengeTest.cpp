// The crown challenge's sessions on the manual wall clock (start, pause, reset, the colour cycle, an
// unreadable end), its step rules, its countdown, and the payout that survives a stop.
#include <gtest/gtest.h>

#include <string>

#include "../foundation/FoundationFixture.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "game/events/CrownPayout.h"
#include "game/events/MenuCrownChallenge.h"
#include "game/foundation/Configs.h"
#include "game/foundation/DataController.h"
#include "game/foundation/DateTime.h"
#include "game/foundation/FirebaseController.h"
#include "game/foundation/LocalDataManager.h"
#include "game/foundation/TGlobal.h"

namespace {

// Every step made here has id 0, so only the position in a list tells two of them apart.
RewardThresholdNode Track(int required, int gold) {
    return {0, required, {{"Gold", gold}}};
}

// Each call to OpenHome stands for one return to the home screen. The session's end, colour and
// progress live in Prefs and Configs and outlast the widget, so a test changes them or moves the
// wall clock, opens home again and looks at what the new widget made of them.
class CrownChallengeTest : public foundation_test::FoundationFixture {
  protected:
    CrownChallengeTest() {
        Start();
        engine::GameObject& managers = engine::GameObject::Create("Managers");
        managers.AddComponent<LocalDataManager>();
        data = &managers.AddComponent<DataController>();
        remote = &managers.AddComponent<FirebaseController>();
        // The lowest level at which the challenge is unlocked; a test below shows that 9 is still
        // locked.
        Configs::LevelIndex = 10;
    }
    // These statics would otherwise outlive the fixture and leave the next test with a stale
    // widget and an unlocked challenge.
    ~CrownChallengeTest() override {
        MenuCrownChallenge::instance = {};
        Configs::ISCROWCHALLENGEUNLOCK = false;
    }

    // A fresh home scene's widget, initialised on its first frame.
    MenuCrownChallenge& OpenHome() {
        // The old widget is destroyed and one frame passes before the new one is made, so two of
        // them never run side by side.
        if (widget) engine::Destroy(widget->GetGameObject());
        Step();
        engine::GameObject& root = engine::GameObject::Create("CrownChallenge");
        engine::GameObject& content = engine::GameObject::Create("Group");
        // The canvas group sits on a child object, so hiding the content does not switch off the
        // object that carries the widget itself.
        content.GetTransform().SetParent(&root.GetTransform());
        widget = &root.AddComponent<MenuCrownChallenge>();
        // Assigned before the step below, because the widget initialises itself in that frame and
        // needs its group by then.
        widget->group = content.AddComponent<engine::CanvasGroup>();
        Step();
        return *widget;
    }
    // Follows the wall clock that the tests move by hand, not the frame time.
    std::int64_t Now() const { return TGlobal::GetUnixTime(); }
    std::string StoredEnd() const { return engine::Prefs::GetString(MenuCrownChallenge::SessionEndTimeKey); }

    DataController* data = nullptr;
    FirebaseController* remote = nullptr;
    // Owned by the scene. Each OpenHome replaces it, so a reference from an earlier call must not
    // be used afterwards.
    MenuCrownChallenge* widget = nullptr;
};

TEST_F(CrownChallengeTest, FirstUnlockedHomeStartsASixHourBlueSessionOnTrackZero) {
    MenuCrownChallenge& crown = OpenHome();
    EXPECT_TRUE(Configs::ISCROWCHALLENGEUNLOCK);
    EXPECT_EQ(Configs::ActiveCrown.Get(), "crown_blue");
    EXPECT_EQ(static_cast<int>(Configs::ActiveCrownIndex), 0);
    EXPECT_EQ(StoredEnd(), DateTime::FromEpochSeconds(crown.endTime).ToText());
    // Six hours are 21600 seconds; the tolerance of one covers rounding to whole seconds.
    EXPECT_NEAR(static_cast<double>(crown.endTime - Now()), 21600, 1);
    EXPECT_EQ(data->rewardThresholdCrownChallenge.rewardThresholdNode.size(),
              LocalDataManager::BuiltInCrownTracks()[0].rewardThresholdNode.size());
}

TEST_F(CrownChallengeTest, BelowTheUnlockLevelTheWidgetStaysLockedAndNoSessionStarts) {
    Configs::LevelIndex = 9;
    OpenHome();
    EXPECT_FALSE(Configs::ISCROWCHALLENGEUNLOCK);
    // The missing key shows that no session was begun, not merely that the widget was hidden.
    EXPECT_FALSE(engine::Prefs::HasKey(MenuCrownChallenge::SessionEndTimeKey));
}

TEST_F(CrownChallengeTest, AnEndedSessionPausesThenResetsIntoTheNextColour) {
    MenuCrownChallenge& first = OpenHome();
    const std::int64_t end = first.endTime;
    Configs::CurrentRoadMapLevel = 2;
    Configs::TotalCrownsCollected = 4;
    // One key per claimed step. They must go with the reset, or steps of the next session would
    // already look claimed.
    engine::Prefs::SetInt("node_key0", 1);
    engine::Prefs::SetInt("node_key1", 1);

    // Moves to 100 seconds past the end, which is still inside the pause: the widget is hidden,
    // but progress and colour are kept.
    clock.AdvanceWall(static_cast<double>(end - Now()) + 100);
    MenuCrownChallenge& paused = OpenHome();
    EXPECT_FALSE(paused.group->GetGameObject().IsActiveSelf()) << "hidden in the pause";
    EXPECT_EQ(static_cast<int>(Configs::CurrentRoadMapLevel), 2);
    EXPECT_EQ(Configs::ActiveCrown.Get(), "crown_blue");

    // Now 180 seconds past the end and beyond the pause, so opening home clears the progress and
    // starts the next colour with a fresh six hours.
    clock.AdvanceWall(80);
    MenuCrownChallenge& next = OpenHome();
    EXPECT_EQ(Configs::ActiveCrown.Get(), "crown_green");
    EXPECT_EQ(static_cast<int>(Configs::CurrentRoadMapLevel), 0);
    EXPECT_EQ(static_cast<int>(Configs::TotalCrownsCollected), 0);
    EXPECT_FALSE(engine::Prefs::HasKey("node_key0"));
    EXPECT_FALSE(engine::Prefs::HasKey("node_key1"));
    EXPECT_NEAR(static_cast<double>(next.endTime - Now()), 21600, 1);
}

TEST_F(CrownChallengeTest, ColoursCycleAndAShortenedListRestartsAtItsFirst) {
    for (const char* expected : {"crown_blue", "crown_green", "crown_purple", "crown_red", "crown_blue"}) {
        // Without a stored end, the next home start opens a new session and moves one colour on.
        // The fifth round proves the wrap from the last of four colours back to the first.
        engine::Prefs::DeleteKey(MenuCrownChallenge::SessionEndTimeKey);
        OpenHome();
        EXPECT_EQ(Configs::ActiveCrown.Get(), expected);
    }
    // The next index would be 4, which lies beyond the shorter list set below, so the cycle
    // restarts at 0.
    Configs::ActiveCrownIndex = 3;
    // The blanks around the first name are deliberate: the active colour is expected without them.
    remote->crownSeason = " crown_red ;; crown_gold;crown_green";
    engine::Prefs::DeleteKey(MenuCrownChallenge::SessionEndTimeKey);
    OpenHome();
    EXPECT_EQ(static_cast<int>(Configs::ActiveCrownIndex), 0);
    EXPECT_EQ(Configs::ActiveCrown.Get(), "crown_red");
}

TEST_F(CrownChallengeTest, AnUnreadableEndCountsAsLongOverAndARunningIndexWithoutTrackRestarts) {
    OpenHome();
    // Not in the format the session writes. It counts as an end far in the past, so home skips the
    // pause and resets straight into the second colour.
    engine::Prefs::SetString(MenuCrownChallenge::SessionEndTimeKey, "26/12/2026 10:00");
    Configs::CurrentRoadMapLevel = 3;
    OpenHome();
    EXPECT_EQ(Configs::ActiveCrown.Get(), "crown_green");
    EXPECT_EQ(static_cast<int>(Configs::CurrentRoadMapLevel), 0);

    // The session is still running here, so only the index is repaired: 7 has no track and falls
    // back to 0.
    Configs::ActiveCrownIndex = 7;
    OpenHome();
    EXPECT_EQ(static_cast<int>(Configs::ActiveCrownIndex), 0);
}

TEST_F(CrownChallengeTest, TheTotalPaysConsecutiveStepsButNeverPastTheLast) {
    OpenHome();
    // Changes the stored track in place, since the static count reads it from there. It has to
    // come after OpenHome, which loads a track of its own.
    auto& steps = data->rewardThresholdCrownChallenge.rewardThresholdNode;
    steps = {Track(5, 10), Track(5, 20), Track(10, 30)};
    struct Case {
        // 12 crowns pay 5 + 5 and leave 2, too few for the step of 10. 20 pays all three exactly.
        // 25 at index 2 pays the one step left and ignores the surplus, and index 3 is past the
        // end, so even 99 pays nothing.
        int total, index, paid;
    } cases[] = {{12, 0, 2}, {4, 0, 0}, {20, 0, 3}, {25, 2, 1}, {99, 3, 0}};
    for (const Case& c : cases) {
        Configs::TotalCrownsCollected = c.total;
        Configs::CurrentRoadMapLevel = c.index;
        EXPECT_EQ(MenuCrownChallenge::GetRewardCountWithCrown(), c.paid)
            << c.total << " crowns at " << c.index;
    }
}

TEST_F(CrownChallengeTest, CountdownShowsHoursOnlyAndTicksOncePerWholeSecond) {
    EXPECT_EQ(MenuCrownChallenge::FormatTimeRemaining(21600), "06:00:00");
    // 90061 seconds are one day, one hour, one minute and one second; the whole day is dropped
    // from the text. A negative rest shows as zero.
    EXPECT_EQ(MenuCrownChallenge::FormatTimeRemaining(25 * 3600 + 61), "01:01:01");
    EXPECT_EQ(MenuCrownChallenge::FormatTimeRemaining(-0.5), "00:00:00");

    MenuCrownChallenge& crown = OpenHome();
    int ticks = 0;
    engine::EventHandle h = crown.onOneSecondChange.Add([&] { ++ticks; });
    Step(60 * 3);
    // Three seconds of frames may start anywhere within a second, so either two or three changes
    // are correct.
    EXPECT_GE(ticks, 2);
    EXPECT_LE(ticks, 3);
    // The handler refers to a local variable, so it is removed before that goes out of scope.
    crown.onOneSecondChange.Remove(h);
}

TEST_F(CrownChallengeTest, ASessionEndingOnScreenFadesTheWidgetAndStopsItsTaps) {
    MenuCrownChallenge& crown = OpenHome();
    // Moves the clock exactly to the end while the widget is on screen, so the running countdown
    // has to notice it without a new home start.
    clock.AdvanceWall(static_cast<double>(crown.endTime - Now()));
    Step(30);
    EXPECT_FALSE(crown.IsStartSession);
    EXPECT_FALSE(crown.group->IsInteractable());
    EXPECT_FLOAT_EQ(crown.group->GetAlpha(), 0);
    EXPECT_EQ(Configs::ActiveCrown.Get(), "crown_blue") << "the reset waits for the next home start";
}

TEST_F(CrownChallengeTest, PaidStepsCarryOverAndEachIsGrantedExactlyOnce) {
    const std::vector<RewardThresholdNode> steps = {Track(5, 10), Track(5, 20), Track(10, 30)};
    Configs::TotalCrownsCollected = 2;
    // Together with the 2 carried over this makes 12: the steps of 5 and 5 are paid and 2 crowns
    // stay in the total.
    Configs::CurrentCrownCollected = 10;
    const int coins = Configs::Coin;

    const auto paid = CrownPayout::CollectAndPay(steps);
    ASSERT_EQ(paid.size(), 2u);
    // The id comes from the position in the list, as the steps themselves all carry 0.
    EXPECT_EQ(paid[1].id, 1);
    EXPECT_EQ(static_cast<int>(Configs::TotalCrownsCollected), 2);
    EXPECT_EQ(static_cast<int>(Configs::CurrentCrownCollected), 0);
    EXPECT_EQ(static_cast<int>(Configs::CurrentRoadMapLevel), 2);
    EXPECT_EQ(static_cast<int>(Configs::Coin), coins) << "nothing granted before the claim";

    CrownPayout::Grant(0);
    // The first call took the entry off the list, so repeating it adds nothing to the 10 coins.
    CrownPayout::Grant(0);
    EXPECT_EQ(static_cast<int>(Configs::Coin), coins + 10);
    EXPECT_TRUE(engine::Prefs::HasKey("node_key0"));

    // A restart grants what is still listed, once.
    RestartPrefs();
    CrownPayout::GrantAllPending();
    CrownPayout::GrantAllPending();
    // Only the second step was still listed, so the restart adds its 20 to the 10 already granted,
    // and the repeated call adds nothing.
    EXPECT_EQ(static_cast<int>(Configs::Coin), coins + 30);
    EXPECT_TRUE(CrownPayout::Pending().empty());
}

TEST_F(CrownChallengeTest, AReachedStepLeftByAStopIsConsumedWithoutAGrantOnePerStart) {
    OpenHome();
    data->rewardThresholdCrownChallenge.rewardThresholdNode = {Track(5, 10), Track(5, 20), Track(10, 30)};
    Configs::TotalCrownsCollected = 11;
    const int coins = Configs::Coin;
    // Opening home takes a single step off the total, however many the crowns would reach.
    MenuCrownChallenge& crown = OpenHome();
    (void)crown;
    // The reopened session reloads its own track; what it consumed is its first step.
    EXPECT_EQ(static_cast<int>(Configs::CurrentRoadMapLevel), 1);
    EXPECT_EQ(static_cast<int>(Configs::TotalCrownsCollected),
              11 - LocalDataManager::BuiltInCrownTracks()[0].rewardThresholdNode[0].requiredThreshold);
    // The step is used up but its gold is not paid, since only steps on the pending list lead to a
    // grant.
    EXPECT_EQ(static_cast<int>(Configs::Coin), coins);
}

}  // namespace
