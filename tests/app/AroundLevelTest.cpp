// The screens around a level through the real app booted from "Loading" with the simulated services:
// the level-complete panel, the continue offers, the failed panel, pause and quit. Coins, lives and
// switches are read back from the preference store after a second start of the app.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "../game/level_screens/PlayHarness.h"
#include "HomePlayer.h"
#include "StartupHarness.h"
#include "engine/input/AppFocus.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "game/economy/LifeManager.h"
#include "game/foundation/Configs.h"
#include "game/foundation/TutorialData.h"
#include "game/foundation/UserInfo.h"
#include "game/foundation/ZorvManager.h"
#include "game/gameplay/GameFlags.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/MatchObject.h"
#include "game/gameplay/UnderBoxController.h"
#include "game/home/MenuController.h"
#include "game/level_screens/PanelEndGame.h"
#include "game/level_screens/PanelLevelComplete.h"
#include "game/level_screens/PanelLevelFailed.h"
#include "game/level_screens/PanelOutOfSpace.h"
#include "game/level_screens/PanelPauseGame.h"
#include "game/level_screens/PanelTimeUp.h"
#include "game/level_screens/UIGameManager.h"

namespace {

using home_play::QuickAds;
using startup_test::FreshDir;
using startup_test::StartupHarness;

using startup_test::FindVisibleButton;

// An entry whose count is down to zero no longer matches, so WinByTappingGoals passes over kinds
// the level does not need any more.
bool IsGoalType(const std::string& type) {
    for (const MatchObjectData& d : GameManager::instance->targetObjects)
        if (d.icon == type && d.count > 0) return true;
    return false;
}

// Searches the current scene afresh on each call and gives null when it holds no T, so a predicate
// can poll it while panels come and go. With several matches it returns the first one found.
template <typename T>
T* Live() {
    auto all = engine::SceneManager::Current()->FindObjectsOfType<T>();
    return all.empty() ? nullptr : all.front();
}

// Each test gets its own data directory, and the harnesses started within one test share it. That
// is how a second start sees what the first one saved. The helpers build on each other: GoToMenu,
// then PlayLevel, then the tapping loops.
class AroundLevelTest : public ::testing::Test {
  protected:
    AroundLevelTest() : dataDir(FreshDir("around-level")) {}
    // The error_code overload keeps a failed delete from throwing out of a destructor, which would
    // end the process. LevelIndex is static and outlives the harness, so it is put back to 0 for
    // the next test.
    ~AroundLevelTest() override {
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
        Configs::LevelIndex = 0;
    }

    // The tutorial flags have to be set before a level begins, or the level would wait for its
    // tutorial. As in the other helpers, a failed ASSERT returns from the helper only; the calling
    // test then runs on with the failure recorded.
    void GoToMenu(StartupHarness& h) {
        // A player who has seen the tutorials of the levels played here: play starts at once.
        TutorialData::IsFinishTutLevel1 = true;
        TutorialData::IsFinishTutLevel2 = true;
        TutorialData::IsFinishTutLevel5 = true;
        h.Enter();
        ASSERT_TRUE(h.StepUntil([&] { return h.AtMenu(); }, 400));
    }
    // From the home screen's Play to a running level whose pile has come to rest.
    void PlayLevel(StartupHarness& h) {
        // A visible button is not enough: the home flow may still be holding Play back, and
        // CanPlayGame tells when a tap will count.
        ASSERT_TRUE(h.StepUntil(
            [] {
                return FindVisibleButton("btnPlay") && MenuController::Instance() &&
                       MenuController::Instance()->CanPlayGame;
            },
            600));
        h.TapUi(*FindVisibleButton("btnPlay"));
        // Beyond the first level Play goes through the pre-level popup.
        if (Configs::LevelIndex > 0) TapButton(h, "btnPlayLevel");
        // Waiting for every rigidbody to sleep matters for the taps that follow: Tap aims at an
        // object's position at that moment, and a pile still sliding could move it away or cover
        // it. The manager is looked up again in each frame because it is null until the level
        // scene has loaded.
        ASSERT_TRUE(h.StepUntil(
            [&] {
                GameManager* s = GameManager::instance.Get();
                if (!s || !s->IsPlayStarted() || ZorvManager::Instance->IsSplashActive()) return false;
                for (const auto& m : s->matchObjects)
                    if (m && m->rigidbody && !m->rigidbody->IsSleeping()) return false;
                return true;
            },
            1200));
    }
    // Projects the object's centre to the screen and taps there, so the pointer takes the same
    // route as a player's. Whatever lies in front at that point gets the tap, hence callers choose
    // from TappableObjects. The three frames let the queued tap be handled before the caller looks
    // at the result.
    void Tap(StartupHarness& h, const MatchObject& m) {
        engine::Vector3 s = engine::Camera::Main()->WorldToScreenPoint(m.GetTransform().GetPosition());
        engine::Input::QueueTap({s.x, s.y});
        h.Step(3);
    }
    // Waits up to 120 frames for the button, since most are on panels that open some frames after
    // the action before them. If it never shows, the assertion returns before the null pointer is
    // used.
    void TapButton(StartupHarness& h, const std::string& name) {
        engine::Button* b = nullptr;
        ASSERT_TRUE(h.StepUntil([&] { return (b = FindVisibleButton(name)) != nullptr; }, 120)) << name;
        h.TapUi(*b);
    }
    // Asks for the tappable objects again in every round, because removing one can uncover or bury
    // others. The 20 frames after a tap let the object travel to the bar. The limit of 40 taps
    // turns a level that cannot be won into a failure instead of an endless loop.
    void WinByTappingGoals(StartupHarness& h) {
        for (int taps = 0; !GameFlags::isWin && taps < 40; ++taps) {
            std::vector<MatchObject*> tappable = play_test::PlayHarness::TappableObjects();
            auto goal = std::find_if(tappable.begin(), tappable.end(),
                                     [](MatchObject* m) { return IsGoalType(m->type); });
            ASSERT_NE(goal, tappable.end()) << "no goal object can be reached by the pointer";
            Tap(h, **goal);
            h.Step(20);
        }
        ASSERT_TRUE(GameFlags::isWin);
    }
    // Taps objects, never a third of a kind, until the bar is full and its offer is open.
    void FillBar(StartupHarness& h) {
        // Starts from what the bar already holds, so a kind with two objects there is not tapped
        // again: its count of 2 fails the "< 2" test below. A third would make a match and empty
        // slots that have to stay full.
        std::map<std::string, int> inBar;
        for (const auto& m : UnderBoxController::instance->listMatchObject)
            if (m) ++inBar[m->type];
        const std::size_t slots = static_cast<std::size_t>(UnderBoxController::instance->MaxSlot);
        // The guard allows more rounds than there are slots, because a tap that is not accepted
        // uses up a round without filling anything.
        for (int guard = 0; UnderBoxController::instance->listMatchObject.size() < slots && guard < 60;
             ++guard) {
            std::vector<MatchObject*> tappable = play_test::PlayHarness::TappableObjects();
            auto pick = std::find_if(tappable.begin(), tappable.end(),
                                     [&](MatchObject* m) { return inBar[m->type] < 2; });
            ASSERT_NE(pick, tappable.end());
            const std::string type = (*pick)->type;
            Tap(h, **pick);
            // Counted only when the object took the tap, so a miss leaves the tally equal to the
            // bar. The kind was copied before the tap, while the object itself has to outlive the
            // tap's three frames for this read.
            if ((*pick)->clicked) ++inBar[type];
            h.Step(15);
        }
        // Both the panel and its close button have to be there, as the instance can exist before
        // its buttons can be used. The message gathers the bar, the level and any other end panel,
        // to tell a bar that never filled from an offer that never opened.
        ASSERT_TRUE(
            h.StepUntil([] { return PanelOutOfSpace::instance && FindVisibleButton("BtnClose"); }, 240))
            << "no out-of-space offer; bar " << UnderBoxController::instance->listMatchObject.size() << "/"
            << slots << " level " << Configs::LevelIndex << " ended "
            << (UIGameManager::instance->GetShownEndGame()
                    ? EndGameTypeName(*UIGameManager::instance->GetShownEndGame())
                    : "-")
            << " offer " << static_cast<bool>(PanelOutOfSpace::instance);
        h.Step(30);  // the offer's pop-in
    }

    // Outlives every harness of the test, which makes it the only link between a first and a
    // second start of the app.
    std::filesystem::path dataDir;
};

TEST_F(AroundLevelTest, WinShowsThreeStarsSavesTheFlagsAndContinuesHomeOrOnFromTheFirstLevel) {
    {
        // The inner block closes this app before the second one boots from the same directory, so
        // the checks at the end see what was saved.
        StartupHarness h(dataDir, QuickAds());
        GoToMenu(h);
        PlayLevel(h);
        WinByTappingGoals(h);
        PanelLevelComplete* panel = nullptr;
        ASSERT_TRUE(h.StepUntil([&] { return (panel = Live<PanelLevelComplete>()) != nullptr; }, 300));
        // A quick win earns three stars, shown one after another with the third caption.
        ASSERT_TRUE(h.StepUntil(
            [&] {
                return std::all_of(
                    panel->stars.begin(), panel->stars.end(), [](const engine::Ref<StarWin>& s) {
                        // A scale of exactly 1 is the settled size; a star that is active but
                        // still growing does not count yet.
                        return s && s->GetGameObject().IsActiveSelf() && s->star->GetLocalScale().x == 1.0f;
                    });
            },
            300));
        // With three stars the caption at index 2 shows and the one at index 0 is hidden, so
        // captions replace each other and do not pile up.
        EXPECT_FALSE(panel->txtResult[0]->IsActiveSelf());
        EXPECT_TRUE(panel->txtResult[2]->IsActiveSelf());
        EXPECT_TRUE(Configs::IsNextLevel);
        EXPECT_TRUE(Configs::UpdateLevelChess);
        // The first level writes the chests itself, since it skips the home screen.
        EXPECT_EQ(engine::Prefs::GetInt("ChessProcessCountStarChest"), 3);
        EXPECT_EQ(engine::Prefs::GetInt("ChessProcessCountLevelChest"), 1);
        EXPECT_EQ(UserInfo::FirstTryWins, 1);

        TapButton(h, "btnContinue");
        // Continue on the first level goes straight to the next one, so the new index and a
        // started level are awaited with no tap on Play.
        ASSERT_TRUE(h.StepUntil(
            [&] {
                return Configs::LevelIndex == 1 && GameManager::instance &&
                       GameManager::instance->IsPlayStarted();
            },
            900));
        EXPECT_EQ(h.ActiveScene(), "GamePlay");
        // The advance to index 1 has already been made, so no pending win may remain for the home
        // screen to apply a second time.
        EXPECT_FALSE(Configs::IsNextLevel);

        // Level 2 (index 1): its win returns to "Menu" and leaves the stars for the home screen.
        ASSERT_TRUE(h.StepUntil([] { return !ZorvManager::Instance->IsSplashActive(); }, 300));
        // The predicate is never true, so this simply runs 60 frames and its result is ignored.
        // PlayLevel was not used for this level, so the pile needs this time to settle.
        h.StepUntil([] { return false; }, 60);
        WinByTappingGoals(h);
        ASSERT_TRUE(h.StepUntil([] { return FindVisibleButton("btnContinue") != nullptr; }, 300));
        // Only a lower bound: the number of stars depends on how long the taps took.
        EXPECT_GE(Configs::StarChess, 1);
        TapButton(h, "btnContinue");
        // The button may already be gone after the first tap, which is fine; only a second tap
        // that gets through has to be harmless.
        if (engine::Button* again = FindVisibleButton("btnContinue"))
            h.TapUi(*again);  // a second tap changes nothing
        ASSERT_TRUE(h.StepUntil([&] { return h.ActiveScene() == "Menu"; }, 900));
        EXPECT_EQ(Configs::LevelIndex, 1) << "the panel leaves the level index to the home screen";
    }
    // The flags are still set on arrival at the menu, so the restart has neither lost the pending
    // win nor applied it early.
    StartupHarness again(dataDir, QuickAds());
    GoToMenu(again);
    EXPECT_TRUE(Configs::IsNextLevel);
    EXPECT_TRUE(Configs::UpdateLevelChess);
    EXPECT_GE(Configs::StarChess, 1);
}

TEST_F(AroundLevelTest, FullBarIsFreeThenPaidAtARisingPriceThenDeclinedToTheFailedPanelAndALife) {
    // Declared outside the block so that the count from the first start can be compared after the
    // second.
    int lives = 0;
    {
        StartupHarness h(dataDir, QuickAds());
        GoToMenu(h);
        Configs::LevelIndex = 4;  // six kinds on the board: the bar fills two of a kind at most
        // Set after the menu is reached, so loading the saved values cannot overwrite it, and
        // before the level starts. The sums below follow from it: 500 stays 500 after the free
        // offer, and 500 - 200 = 300 after the paid one.
        Configs::Coin = 500;
        lives = LifeManager::Instance->currentEnergy;
        PlayLevel(h);

        FillBar(h);
        EXPECT_TRUE(GameFlags::isPauseGame);
        ASSERT_TRUE(FindVisibleButton("btnFree")) << "the first offer ever is free";
        EXPECT_FALSE(FindVisibleButton("btnPay"));
        TapButton(h, "btnFree");
        ASSERT_TRUE(h.StepUntil([] { return !PanelOutOfSpace::instance; }, 60));
        // This key records that the free offer has been used, which is why the next full bar shows
        // a price.
        EXPECT_TRUE(engine::Prefs::HasKey("FirstShowPanelOutOfSpace"));
        EXPECT_EQ(Configs::Coin, 500);
        EXPECT_FALSE(GameFlags::isPauseGame);
        // Taking the offer clears the bar, which FillBar needs in order to fill it again for the
        // next offer.
        ASSERT_TRUE(h.StepUntil([] { return UnderBoxController::instance->listMatchObject.empty(); }, 60));
        h.Step(90);  // the cleared objects fall back onto the board

        FillBar(h);
        EXPECT_FALSE(FindVisibleButton("btnFree"));
        ASSERT_TRUE(FindVisibleButton("btnPay"));
        EXPECT_EQ(PanelOutOfSpace::instance->txtCost->GetText(), "200");
        // Two quick taps on the price pay it once.
        const auto corners = FindVisibleButton("btnPay")
                                 ->GetGameObject()
                                 .GetComponent<engine::RectTransform>()
                                 ->GetWorldCorners();
        // Corners 0 and 2 lie diagonally opposite, so their average is the middle: (100, 40) and
        // (300, 80) give (200, 60). The point is worked out before the first tap because the
        // button may be gone by the second.
        const engine::Vector2 at{(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
        engine::Input::QueueTap(at);
        // A single frame separates the taps, so the second lands while the offer is still closing.
        h.Step(1);
        engine::Input::QueueTap(at);
        h.Step(3);
        ASSERT_TRUE(h.StepUntil([] { return !PanelOutOfSpace::instance; }, 60));
        // 500 - 200; a second charge would leave less than 300.
        EXPECT_EQ(Configs::Coin, 300);
        h.Step(90);

        FillBar(h);
        EXPECT_EQ(PanelOutOfSpace::instance->txtCost->GetText(), "300") << "the price rises by 100";
        // Closing the offer does not decline it yet: it opens a warning, and only closing that one
        // gives the level up. The player could pay this time, holding exactly the 300 asked, so
        // the decline is a real choice.
        TapButton(h, "BtnClose");
        // A close while the warning still appears is ignored.
        TapButton(h, "btnCloseWarning");
        EXPECT_TRUE(PanelOutOfSpace::instance);
        EXPECT_FALSE(Live<PanelLevelFailed>());
        // Gives the warning time to finish appearing, after which the same tap is accepted.
        h.Step(40);
        TapButton(h, "btnCloseWarning");
        ASSERT_TRUE(h.StepUntil([] { return Live<PanelLevelFailed>() != nullptr; }, 600));
        EXPECT_FALSE(PanelOutOfSpace::instance);
        EXPECT_EQ(LifeManager::Instance->currentEnergy, lives - 1);
        // The key ends in the level index, here 4, so failures are recorded per level.
        EXPECT_EQ(engine::Prefs::GetInt("FALED4"), 1);
        EXPECT_EQ(Configs::Coin, 300);

        TapButton(h, "btnTryAgain");
        // The failed panel has to be gone too, since the manager of the finished level can still
        // report that play has started.
        ASSERT_TRUE(h.StepUntil(
            [] {
                return GameManager::instance && GameManager::instance->IsPlayStarted() &&
                       !Live<PanelLevelFailed>();
            },
            900));
        EXPECT_EQ(Configs::LevelIndex, 4);
        EXPECT_EQ(LifeManager::Instance->currentEnergy, lives - 1) << "trying again costs nothing more";

        // Each offer was reported with its advert prompt; the one paid offer spent its price.
        EXPECT_EQ(startup_test::AnalyticsEvents(dataDir, "normal_out_of_space").size(), 3u);
        const auto prompts = startup_test::AnalyticsEvents(dataDir, "ad_reward_prompt");
        // Filtered by placement, so prompts from other places in the app do not disturb the count.
        EXPECT_EQ(std::count_if(prompts.begin(), prompts.end(),
                                [](const nlohmann::json& p) {
                                    return startup_test::AnalyticsParam(p, "placement") ==
                                           "normal_clear_space";
                                }),
                  3);
        const auto sinks = startup_test::AnalyticsEvents(dataDir, "sink");
        // Fatal because sinks[0] is read next. Exactly one entry also shows that the double tap
        // was reported as one purchase and that the free offer spent nothing.
        ASSERT_EQ(sinks.size(), 1u);
        EXPECT_EQ(startup_test::AnalyticsParam(sinks[0], "amount"), "200");
        EXPECT_EQ(startup_test::AnalyticsParam(sinks[0], "placement"), "normal_clear_space");
    }
    StartupHarness again(dataDir, QuickAds());
    GoToMenu(again);
    EXPECT_EQ(Configs::Coin, 300);
    EXPECT_EQ(LifeManager::Instance->currentEnergy, lives - 1);
}

TEST_F(AroundLevelTest, TimeUpTakesTheAdvertContinueAndAnAdvertNotEarnedGrantsNothing) {
    // One advert outcome: the settings handed to QuickAds and whether the continue has to be
    // granted.
    struct Case {
        const char* what;
        nlohmann::json ads;
        bool granted;
    };
    // A fill rate of 0 means no advert can be served. A report order holding only "close" shows
    // the advert but never reports a reward, so closing alone must not count as earning it.
    for (const Case& c : {Case{"earned", nlohmann::json::object(), true},
                          Case{"unavailable", {{"rewarded", {{"fillRate", 0.0}}}}, false},
                          Case{"closed early", {{"rewardedReportOrder", {"close"}}}, false}}) {
        SCOPED_TRACE(c.what);
        StartupHarness h(dataDir, QuickAds(c.ads));
        GoToMenu(h);
        PlayLevel(h);
        UIGameManager::instance->currentSecond = 3;  // the last seconds of the countdown
        ASSERT_TRUE(h.StepUntil([] { return PanelTimeUp::instance && FindVisibleButton("btnWatch"); }, 400));
        h.Step(30);
        EXPECT_TRUE(PanelEndGame::isShowingTimeUpPanel);
        TapButton(h, "btnWatch");
        // A fixed wait instead of a StepUntil, because two of the cases expect that nothing
        // changes and so have no event to wait for.
        h.Step(120);
        if (c.granted) {
            ASSERT_FALSE(PanelTimeUp::instance);
            // A range and not an exact value: the countdown starts again as soon as the grant
            // arrives and may have ticked during the 120 frames.
            EXPECT_GT(UIGameManager::instance->currentSecond, 0);
            EXPECT_LE(UIGameManager::instance->currentSecond, PanelTimeUp::kAdvertSeconds);
            EXPECT_FALSE(GameFlags::isEndGame);
            EXPECT_FALSE(PanelEndGame::isShowingTimeUpPanel);
        } else {
            ASSERT_TRUE(PanelTimeUp::instance) << "the offer stays";
            EXPECT_TRUE(GameFlags::isEndGame) << "the level stays stopped";
            EXPECT_EQ(UIGameManager::instance->currentSecond, 0);
            // An advert that was not earned must not use up the first offer either.
            EXPECT_FALSE(engine::Prefs::HasKey("FirstShowPanelTimeUp"));
        }
        // The fixture makes its directory once per test, so the loop has to clear it and put it
        // back between cases.
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
    }
}

TEST_F(AroundLevelTest, PauseSavesTheMusicSwitchAndQuitSpendsALifeAfterTheInterstitial) {
    int lives = 0;
    {
        StartupHarness h(dataDir, QuickAds());
        GoToMenu(h);
        lives = LifeManager::Instance->currentEnergy;
        PlayLevel(h);
        TapButton(h, "btnPause");
        ASSERT_TRUE(
            h.StepUntil([] { return PanelPauseGame::instance && FindVisibleButton("MusicSwitch"); }, 120));
        EXPECT_TRUE(GameFlags::isPauseGame);
        // Taken while paused and compared after the quit dialog has been open for a while, so a
        // countdown running behind either panel would show.
        const int second = UIGameManager::instance->currentSecond;
        h.Step(30);
        TapButton(h, "MusicSwitch");
        // Having the key at all is what marks music as off; the switch itself has to read false as
        // well.
        EXPECT_TRUE(engine::Prefs::HasKey("TURN_OFF_MUSIC"));
        EXPECT_FALSE(PanelPauseGame::instance->musicSwitchButton->GetState());
        TapButton(h, "btnQuit");
        ASSERT_TRUE(h.StepUntil([] { return FindVisibleButton("btnQuitLevel") != nullptr; }, 120));
        h.Step(60);
        EXPECT_EQ(UIGameManager::instance->currentSecond, second) << "the level stays paused";
        TapButton(h, "btnQuitLevel");
        // The scene is already named "Menu" while the splash still covers it, so both are awaited
        // before the life is checked.
        ASSERT_TRUE(h.StepUntil(
            [&] { return h.ActiveScene() == "Menu" && !ZorvManager::Instance->IsSplashActive(); }, 900));
        EXPECT_EQ(LifeManager::Instance->currentEnergy, lives - 1);
        EXPECT_FALSE(engine::Prefs::HasKey("FALED0")) << "quitting does not mark the level failed";
    }
    StartupHarness again(dataDir, QuickAds());
    GoToMenu(again);
    EXPECT_TRUE(engine::Prefs::HasKey("TURN_OFF_MUSIC"));
    EXPECT_EQ(LifeManager::Instance->currentEnergy, lives - 1);
}

// A window that never held the focus (a virtual display settling its windows) pauses nothing; once the
// player has had the level in front of them, a loss pauses it once, and an ended level not at all.
TEST_F(AroundLevelTest, FocusLossPausesAPlayedLevelOnceAndNeitherAnUnfocusedNorAnEndedOne) {
    StartupHarness h(dataDir, QuickAds());
    // Puts the app out of focus before the level exists, so the report after PlayLevel is a loss
    // with no gain before it.
    engine::AppFocus::Report(false);
    GoToMenu(h);
    PlayLevel(h);
    engine::AppFocus::Report(false);
    h.Step(30);
    EXPECT_FALSE(PanelPauseGame::instance) << "paused by a window the player never had";
    EXPECT_FALSE(GameFlags::isPauseGame);

    // No frame runs between the two reports, so the gain has to be noticed when it is reported; a
    // check made once per frame would see only the loss.
    engine::AppFocus::Report(true);
    engine::AppFocus::Report(false);
    ASSERT_TRUE(h.StepUntil([] { return PanelPauseGame::instance && FindVisibleButton("btnResume"); }, 120));
    EXPECT_TRUE(GameFlags::isPauseGame);
    // Kept only to compare identity later, never to reach into the panel.
    const PanelPauseGame* panel = PanelPauseGame::instance.Get();
    // Gone again while paused, then back: still the one panel, still paused.
    engine::AppFocus::Report(false);
    engine::AppFocus::Report(true);
    h.Step(30);
    // The count catches a second panel beside the first, and the pointer check below catches one
    // that was closed and replaced.
    EXPECT_EQ(engine::SceneManager::Current()->FindObjectsOfType<PanelPauseGame>().size(), 1u);
    EXPECT_EQ(PanelPauseGame::instance.Get(), panel);
    EXPECT_TRUE(GameFlags::isPauseGame);
    TapButton(h, "btnResume");
    ASSERT_TRUE(h.StepUntil([] { return !PanelPauseGame::instance && !GameFlags::isPauseGame; }, 120));

    // Ends the level directly instead of playing to a loss. Focus was last reported as held, so
    // the loss reported next is a real one and only the ended level keeps the pause away.
    UIGameManager::instance->ShowEndGame(EndGameType::Failed);
    ASSERT_TRUE(h.StepUntil([] { return Live<PanelLevelFailed>() != nullptr; }, 300));
    engine::AppFocus::Report(false);
    h.Step(30);
    EXPECT_FALSE(PanelPauseGame::instance) << "an ended level has nothing to pause";
}

// A level entered with the focus held: the first loss pauses it, and staying after Quit plays on.
TEST_F(AroundLevelTest, FocusLossOfALevelStartedInFocusPausesAndStayingResumesIt) {
    StartupHarness h(dataDir, QuickAds());
    // Focus is held before the level is entered, so no gain is reported during play; the level has
    // to know the state it started with.
    engine::AppFocus::Report(true);
    GoToMenu(h);
    PlayLevel(h);
    engine::AppFocus::Report(false);
    ASSERT_TRUE(h.StepUntil([] { return PanelPauseGame::instance && FindVisibleButton("btnQuit"); }, 120));
    h.Step(30);
    TapButton(h, "btnQuit");
    ASSERT_TRUE(h.StepUntil([] { return FindVisibleButton("btnQuitLevel") != nullptr; }, 120));
    h.Step(60);
    // Staying has to undo the pause behind the quit dialog as well, with no further tap on Resume.
    TapButton(h, "btnStay");
    ASSERT_TRUE(h.StepUntil([] { return !GameFlags::isPauseGame; }, 120));
    EXPECT_FALSE(GameFlags::isEndGame);
    const int second = UIGameManager::instance->currentSecond;
    // Long enough for the countdown to drop at least once; a cleared pause flag alone would not
    // prove that time moves again.
    h.Step(130);
    EXPECT_LT(UIGameManager::instance->currentSecond, second) << "the countdown stands still";
}

TEST_F(AroundLevelTest, RouterReachedTwiceForOneLevelShowsOnePanel) {
    StartupHarness h(dataDir, QuickAds());
    GoToMenu(h);
    // Read before the level starts, so a life taken at any point in it shows in the final check.
    const int lives = LifeManager::Instance->currentEnergy;
    PlayLevel(h);
    // Time up while the bar fills: the time-up offer only.
    UIGameManager::instance->ShowEndGame(EndGameType::TimeUp);
    // Called with no frame in between, as when both endings fall in the same frame: the first one
    // shown wins and the second is dropped.
    UIGameManager::instance->ShowEndGame(EndGameType::OutSpace);
    h.Step(30);
    EXPECT_TRUE(PanelTimeUp::instance);
    EXPECT_FALSE(PanelOutOfSpace::instance);
    // Two failures: one panel, one life.
    UIGameManager::instance->ShowEndGame(EndGameType::Failed);
    // The first failure gets through although the time-up offer is open, since failing is how a
    // declined offer ends. The repeat is ignored, so the count ends at lives - 1 and not lives -
    // 2.
    UIGameManager::instance->ShowEndGame(EndGameType::Failed);
    h.Step(30);
    EXPECT_EQ(engine::SceneManager::Current()->FindObjectsOfType<PanelLevelFailed>().size(), 1u);
    EXPECT_EQ(LifeManager::Instance->currentEnergy, lives - 1);
}

}  // namespace
