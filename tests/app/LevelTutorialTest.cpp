// The level tutorials through the real app, pointer and pick: each appears at its level, darkens the
// screen, lifts exactly its widget or object, holds the countdown (the undo's pauses the level) while it
// waits, takes only the action it teaches, then ends, starts the countdown from the level's time and
// writes its done flag, or returns at every attempt for the levels that have none. An item or object
// taken away before its tap ends its tutorial instead of leaving the level waiting.
#include <gtest/gtest.h>

#include <algorithm>

#include "../game/level_screens/PlayHarness.h"
#include "StartupHarness.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiImage.h"
#include "game/foundation/CanvasModify.h"
#include "game/foundation/TutorialData.h"
#include "game/foundation/ZorvManager.h"
#include "game/gameplay/GameFlags.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/MatchObject.h"
#include "game/gameplay/TargetLabelController.h"
#include "game/gameplay/UnderBoxController.h"
#include "game/home/MenuController.h"
#include "game/level_screens/BoostButton.h"
#include "game/level_screens/BoostController.h"
#include "game/level_screens/LevelInfoCanvas.h"
#include "game/level_screens/SelectYourBoosterItem.h"
#include "game/level_screens/UIGameManager.h"
#include "game/story/TutorialController.h"
#include "game/story/tutorials/TuturialLevel1.h"
#include "game/story/tutorials/TuturialLevel11.h"
#include "game/story/tutorials/TuturialLevel13.h"
#include "game/story/tutorials/TuturialLevel17.h"
#include "game/story/tutorials/TuturialLevel18.h"
#include "game/story/tutorials/TuturialLevel2.h"
#include "game/story/tutorials/TuturialLevel3.h"
#include "game/story/tutorials/TuturialLevel5.h"
#include "game/story/tutorials/TuturialLevel7.h"
#include "game/story/tutorials/TuturialLevel9.h"

namespace {

using startup_test::FreshDir;
using startup_test::StartupHarness;

// Accepts just a button that is active together with its parents, so hidden popups with the same
// button name are passed over. It also serves as a wait condition, with null meaning not shown
// yet.
engine::Button* FindButton(const std::string& name) {
    for (engine::Button* b : engine::SceneManager::Current()->FindObjectsOfType<engine::Button>())
        if (b->GetGameObject().GetName() == name && b->GetGameObject().IsActiveInHierarchy()) return b;
    return nullptr;
}

// Index 0 to 3 along the booster bar. The controller must exist, so this is for use inside a
// level.
BoostButton& Booster(int index) {
    return *BoostController::instance->boostButtons[static_cast<std::size_t>(index)];
}

// Which booster buttons stand lifted above the darkening.
std::vector<int> LiftedBoosters() {
    // Lifting means that the button has a canvas of its own on the "Vfx" sorting layer. The list
    // is empty when there is no controller, which lets the tests poll it while scenes change.
    std::vector<int> lifted;
    if (!BoostController::instance) return lifted;
    for (std::size_t i = 0; i < BoostController::instance->boostButtons.size(); ++i) {
        const CanvasModify* lift =
            BoostController::instance->boostButtons[i]->GetGameObject().GetComponent<CanvasModify>();
        if (lift && lift->canvas && lift->canvas->GetSortingLayerName() == "Vfx")
            lifted.push_back(static_cast<int>(i));
    }
    return lifted;
}

// The darkest black the tutorial lays over the screen now: its images' alpha through their fading groups.
float Darkness(const TutorialController& tutorial) {
    // Just pure black images count, and the strongest one wins; overlapping images are not added
    // together. An image with alpha 0.9 inside a group at 0.5 counts as 0.45, and groups further
    // up multiply in the same way.
    float darkest = 0;
    for (const engine::UiImage* image : tutorial.GetGameObject().GetComponentsInChildren<engine::UiImage>()) {
        const engine::Color c = image->GetColor();
        if (c.r != 0 || c.g != 0 || c.b != 0) continue;
        float alpha = c.a;
        for (const engine::Transform* t = &image->GetTransform(); t; t = t->GetParent())
            if (const auto* group = t->GetGameObject().GetComponent<engine::CanvasGroup>())
                alpha *= group->GetAlpha();
        darkest = std::max(darkest, alpha);
    }
    return darkest;
}

bool HudMasked() {
    return UIGameManager::instance->maskTopBottom->IsActiveSelf();
}

// Its helpers carry a test from the home screen into a level and check what the tutorials share: a
// countdown that is held, one that starts afterwards, and a board that ignores taps.
class LevelTutorialTest : public ::testing::Test {
  protected:
    LevelTutorialTest() : dataDir(FreshDir("level-tutorial")) {}
    ~LevelTutorialTest() override {
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
        // The level index is global, so it is put back for whichever test runs next in the same
        // process.
        Configs::LevelIndex = 0;
    }

    // From the home screen's Play to the level at that index, uncovered.
    void EnterLevel(StartupHarness& h, int levelIndex) {
        // Set before the app is entered, because the home screen and the Play button go by this
        // index.
        Configs::LevelIndex = levelIndex;
        h.Enter();
        ASSERT_TRUE(h.StepUntil(
            [] {
                // The menu scene alone is not enough. The loading screen must have gone and the
                // home flow must be over, or the tap on Play would not be taken.
                return h_AtMenu() && MenuController::Instance() && MenuController::Instance()->CanPlayGame;
            },
            900));
        ASSERT_NE(FindButton("btnPlay"), nullptr);
        h.TapUi(*FindButton("btnPlay"));
        // Past the first level Play opens the pre-level popup, whose own Play starts the level.
        if (levelIndex > 0) {
            // Index 0 goes straight into the level, so the popup is awaited just for the later
            // ones. Waiting for it at index 0 would run out the 120 steps.
            ASSERT_TRUE(h.StepUntil([] { return FindButton("btnPlayLevel") != nullptr; }, 120));
            h.Step(30);  // its pop-in
            h.TapUi(*FindButton("btnPlayLevel"));
        }
        ASSERT_TRUE(h.StepUntil(
            [] {
                // Play starts while the splash is still fading. Both conditions are needed before
                // a tap can reach the board.
                GameManager* s = GameManager::instance.Get();
                return s && s->IsPlayStarted() && !ZorvManager::Instance->IsSplashActive();
            },
            900));
    }
    // The same level again, as a retry does it.
    void Retry(StartupHarness& h) {
        // The old manager still counts as started until its scene is replaced, so without this
        // comparison the wait would end at once on the level being left. Its address is just
        // compared and not dereferenced, since the object goes away with its scene.
        const GameManager* before = GameManager::instance.Get();
        ZorvManager::Instance->LoadSceneSplash("GamePlay").Forget();
        ASSERT_TRUE(h.StepUntil(
            [before] {
                GameManager* s = GameManager::instance.Get();
                return s && s != before && s->IsPlayStarted() && !ZorvManager::Instance->IsSplashActive();
            },
            900));
    }
    static bool h_AtMenu() {
        // A lambda without a capture can call this, because it is static and reads just the scene
        // manager and the loading screen's instance.
        return engine::SceneManager::Current()->GetActiveScene().GetName() == "Menu" &&
               !LoadingController::instance;
    }
    void Tap(StartupHarness& h, const MatchObject& m) {
        // The object's centre is projected through the main camera and tapped as a screen point.
        // The usual pick then decides what is hit, so an object in front of m would take the tap
        // in its place.
        engine::Vector3 s = engine::Camera::Main()->WorldToScreenPoint(m.GetTransform().GetPosition());
        engine::Input::QueueTap({s.x, s.y});
        h.Step(3);
    }
    // The countdown does not move over a second of frames.
    void ExpectCountdownHeld(StartupHarness& h) {
        const int second = UIGameManager::instance->currentSecond;
        // Ninety frames are more than a second, so a running countdown would have to change its
        // value at least once.
        h.Step(90);
        EXPECT_EQ(UIGameManager::instance->currentSecond, second) << "the countdown ran";
        EXPECT_TRUE(UIGameManager::instance->CheckIsTutorial());
    }
    void ExpectCountdownRunsFromTheLevelsTime(StartupHarness& h) {
        EXPECT_FALSE(UIGameManager::instance->CheckIsTutorial());
        EXPECT_TRUE(UIGameManager::instance->IsCountdownRunning());
        const int root = UIGameManager::instance->rootCountdownTime;
        // The countdown has to begin at the level's full time and not at a time that ran down
        // behind the tutorial. One second of room covers a tick that came before the check, so
        // this must be called soon after the tutorial ends.
        EXPECT_GE(UIGameManager::instance->currentSecond, root - 1);
        // After 130 more frames the value must be below the start, which shows that the countdown
        // moves and is not just marked as running.
        h.Step(130);
        // A freeze just used stands the countdown still for a while.
        if (!GameFlags::isFreeze) {
            EXPECT_LT(UIGameManager::instance->currentSecond, root);
        }
    }
    // A board object the pointer reaches taken: nothing happens to it.
    void ExpectBoardTapIgnored(StartupHarness& h) {
        // Takes the first object that still exists and is active, taps it and stops there. Running
        // out of objects counts as a failure, because otherwise the check could pass without a
        // single tap.
        for (const auto& ref : GameManager::instance->matchObjects) {
            MatchObject* m = ref.Get();
            if (!m || !m->GetGameObject().IsActiveInHierarchy()) continue;
            Tap(h, *m);
            EXPECT_FALSE(m->clicked) << m->type << " took a tap under the tutorial";
            return;
        }
        ADD_FAILURE() << "no board object to tap";
    }

    std::filesystem::path dataDir;
};

// The index counts from zero and the saved flag is named after the level, so index 2 belongs with
// "IsFinishTutLevel3". The button is the slot in the booster bar that must be lifted.
struct BoosterCase {
    int levelIndex;
    int button;
    const char* flag;
};

class BoosterTutorialTest : public LevelTutorialTest, public ::testing::WithParamInterface<BoosterCase> {};

TEST_P(BoosterTutorialTest, LiftsItsButtonHoldsTheTimerAndEndsForGoodWithItsUse) {
    const BoosterCase c = GetParam();
    StartupHarness h(dataDir);
    EnterLevel(h, c.levelIndex);
    // Waits for the lift and not just for the tutorial object, since the object can exist before
    // it has arranged the screen.
    ASSERT_TRUE(h.StepUntil([] { return !LiftedBoosters().empty(); }, 120));
    TutorialController* tutorial = TutorialController::FindFirstActive();
    ASSERT_NE(tutorial, nullptr);
    EXPECT_EQ(LiftedBoosters(), std::vector<int>{c.button});
    // The darkening fades in, so its strength is awaited. Reading it right after the lift could
    // find it still half transparent.
    EXPECT_TRUE(h.StepUntil([&] { return Darkness(*tutorial) >= 0.85f; }, 30));
    ExpectCountdownHeld(h);
    ExpectBoardTapIgnored(h);

    // Another booster under the darkening.
    const int other = (c.button + 1) % 4;
    // The neighbour is picked with a wrap, so button 3 tries button 0. It exists on the bar but
    // lies under the darkening, and its tap must leave the tutorial waiting.
    h.TapUi(Booster(other));
    h.Step(30);
    EXPECT_TRUE(TutorialController::FindFirstActive());

    h.TapUi(Booster(c.button));
    ASSERT_TRUE(h.StepUntil([] { return !TutorialController::FindFirstActive(); }, 60));
    EXPECT_TRUE(LiftedBoosters().empty());
    // The done flag must be written by the time the tutorial is gone, since the retry below
    // depends on it.
    EXPECT_EQ(engine::Prefs::GetInt(c.flag), 1);
    EXPECT_FALSE(HudMasked());
    // Comes right after the end, while the countdown can still be within one second of the level's
    // time.
    ExpectCountdownRunsFromTheLevelsTime(h);

    Retry(h);
    // A tutorial that returned would need some frames to appear, so absence is judged after 60 of
    // them. The running countdown then shows that nothing is holding the level.
    h.Step(60);
    EXPECT_EQ(TutorialController::FindFirstActive(), nullptr) << "done for good";
    EXPECT_TRUE(UIGameManager::instance->IsCountdownRunning());
}

INSTANTIATE_TEST_SUITE_P(Boosters, BoosterTutorialTest,
                         ::testing::Values(BoosterCase{2, 0, "IsFinishTutLevel3"},
                                           BoosterCase{6, 2, "IsFinishTutLevel7"},
                                           BoosterCase{8, 3, "IsFinishTutLevel9"}),
                         [](const auto& info) {
                             // The cases are named after their level index, such as LevelIndex2,
                             // so a failing one can be recognised by name.
                             return "LevelIndex" + std::to_string(info.param.levelIndex);
                         });

TEST_F(LevelTutorialTest, UndoTutorialWaitsForTheFirstObjectInTheBarAndPausesTheLevel) {
    StartupHarness h(dataDir);
    EnterLevel(h, 4);
    ASSERT_TRUE(TuturialLevel5::Instance);
    EXPECT_TRUE(UIGameManager::instance->IsCountdownRunning()) << "this one does not hold the countdown";
    // Nothing is lifted at the start: this tutorial has to wait until there is an object that undo
    // could take back.
    EXPECT_TRUE(LiftedBoosters().empty());

    // The pile may still be moving: a tap that misses is tried again until one object is in the bar.
    auto inBar = [] { return !UnderBoxController::instance->listMatchObject.empty(); };
    // The tappable objects are looked up anew on each round because the pile moves between them.
    // The loop stops as soon as the bar holds something, so no second object is tapped in, and it
    // gives up after 20 rounds.
    for (int attempt = 0; attempt < 20 && !inBar(); ++attempt) {
        std::vector<MatchObject*> tappable = play_test::PlayHarness::TappableObjects();
        if (tappable.empty())
            h.Step(10);
        else
            Tap(h, *tappable.front());
    }
    ASSERT_TRUE(inBar());
    // The pause is in force as soon as the object reaches the bar, before the button is lifted.
    // That keeps the level still while the tutorial gets ready.
    EXPECT_TRUE(GameFlags::isPauseGame);
    ASSERT_TRUE(h.StepUntil([] { return !LiftedBoosters().empty(); }, 60));
    EXPECT_EQ(LiftedBoosters(), std::vector<int>{1});
    const int second = UIGameManager::instance->currentSecond;
    h.Step(90);
    EXPECT_EQ(UIGameManager::instance->currentSecond, second) << "paused";

    h.TapUi(Booster(1));
    ASSERT_TRUE(h.StepUntil([] { return !TuturialLevel5::Instance; }, 60));
    // The end of the tutorial has to release the pause as well, or the undo and the level would
    // stay frozen.
    EXPECT_FALSE(GameFlags::isPauseGame);
    EXPECT_EQ(engine::Prefs::GetInt("IsFinishTutLevel5"), 1);
    // The tap does two things: it ends the tutorial and it performs a real undo. The bar is
    // therefore awaited separately, as the object may leave it later.
    EXPECT_TRUE(h.StepUntil([] { return UnderBoxController::instance->listMatchObject.empty(); }, 120))
        << "the undo took the object back";
}

TEST_F(LevelTutorialTest, TimerTutorialLiftsTheTimerUntilContinueAndReturnsAtEveryAttempt) {
    StartupHarness h(dataDir);
    EnterLevel(h, 1);
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        ASSERT_TRUE(h.StepUntil(
            [] {
                // Full alpha of the highlight means that its fade is over, so the darkness can be
                // read without another wait.
                return TuturialLevel2::Instance &&
                       TuturialLevel2::Instance->msk_highlight_timer->GetAlpha() >= 1;
            },
            120));
        EXPECT_GE(Darkness(*TuturialLevel2::Instance), 0.85f);
        // Looked up inside the loop because the retry builds a new scene with its own timer. A
        // pointer from the first attempt would not be valid in the second.
        engine::Canvas* timer =
            UIGameManager::instance->GetTimePack()->GetGameObject().GetComponent<engine::Canvas>();
        ASSERT_NE(timer, nullptr);
        EXPECT_EQ(timer->GetSortingLayerName(), "Vfx");
        ExpectCountdownHeld(h);
        ExpectBoardTapIgnored(h);

        h.TapUi(*FindButton("btnContinue"));
        ASSERT_TRUE(h.StepUntil([] { return !TuturialLevel2::Instance; }, 60));
        // Back on its usual layer, the timer is drawn with the rest of the level's interface
        // again.
        EXPECT_EQ(timer->GetSortingLayerName(), "UI");
        ExpectCountdownRunsFromTheLevelsTime(h);
        // No flag is stored for this tutorial, which is why the second attempt expects it again
        // and repeats the same checks.
        EXPECT_FALSE(engine::Prefs::HasKey("IsFinishTutLevel2"));
        if (attempt == 0) Retry(h);
    }
}

TEST_F(LevelTutorialTest, TapThreeRaisesThreeAlikeThenShowsTheGoalsUntilContinue) {
    StartupHarness h(dataDir);
    EnterLevel(h, 0);
    ASSERT_TRUE(h.StepUntil(
        [] {
            return TuturialLevel1::Instance &&
                   TuturialLevel1::Instance->msk_Highlight_3Object->GetAlpha() >= 1;
        },
        120));
    TuturialLevel1& tutorial = *TuturialLevel1::Instance;
    // The list holds the first goal type at 0 to 2 and the second at 3 to 5. Just the first three
    // are raised and free to tap; the others are listed but blocked.
    ASSERT_EQ(tutorial.matchObjectsHighlight.size(), 6u) << "three of each of the two goal types";
    EXPECT_GE(Darkness(tutorial), 0.85f);
    EXPECT_TRUE(HudMasked());
    ExpectCountdownHeld(h);
    // Copied, so that the indexes used below keep their meaning even if the tutorial changes its
    // own list while the three are being collected.
    const std::vector<engine::Ref<MatchObject>> listed = tutorial.matchObjectsHighlight;
    for (std::size_t i = 0; i < listed.size(); ++i) {
        EXPECT_EQ(listed[i]->isBlockByTut, i >= 3) << i;
        if (i < 3) {
            // The three lie at one fixed height, so the check also proves that the raising
            // movement has finished.
            EXPECT_NEAR(listed[i]->GetTransform().GetPosition().y, 5.75f, 0.01f);
        }
    }
    // Tapped before the raised ones, while the tutorial still waits for them. After the third tap
    // the tutorial moves on and this would test a different state.
    Tap(h, *listed[3]);
    EXPECT_FALSE(listed[3]->clicked) << "only the raised three";

    for (int i = 0; i < 3; ++i) {
        Tap(h, *listed[static_cast<std::size_t>(i)]);
        EXPECT_TRUE(listed[static_cast<std::size_t>(i)]->clicked) << i;
        h.Step(10);
    }
    // The second part starts by itself once the three are taken. The goals are lifted in the way
    // the timer is at the next level, and the countdown is still held.
    ASSERT_TRUE(h.StepUntil([&] { return tutorial.msk_Highlight_target->GetAlpha() >= 1; }, 60));
    engine::Canvas* goals = TargetLabelController::instance->GetGameObject().GetComponent<engine::Canvas>();
    ASSERT_NE(goals, nullptr);
    EXPECT_EQ(goals->GetSortingLayerName(), "Vfx");
    ExpectCountdownHeld(h);

    h.TapUi(*FindButton("btnContinue"));
    EXPECT_EQ(goals->GetSortingLayerName(), "UI");
    EXPECT_FALSE(HudMasked());
    // Leaving the tutorial must free the whole board and not just the six listed objects, or the
    // level could not be finished.
    for (const auto& m : GameManager::instance->matchObjectsRoot) EXPECT_FALSE(m->isBlockByTut);
    ExpectCountdownRunsFromTheLevelsTime(h);
    EXPECT_TRUE(TuturialLevel1::Instance) << "it stays with the scene";

    Retry(h);
    // The retry has replaced the scene, so the reference tutorial belongs to the old one. The
    // static instance is asked again instead.
    EXPECT_TRUE(h.StepUntil(
        [] { return TuturialLevel1::Instance && UIGameManager::instance->CheckIsTutorial(); }, 120))
        << "back at the next attempt";
}

TEST_F(LevelTutorialTest, AirplaneTutorialBlocksAllButTheAirplaneWhichTakesATapOnlyAfterASecond) {
    StartupHarness h(dataDir);
    EnterLevel(h, 7);
    ASSERT_TRUE(TuturialLevel17::Instance);
    MatchObject* airplane = GameManager::instance->tutorialTarget.Get();
    ASSERT_NE(airplane, nullptr);
    EXPECT_EQ(airplane->type, "bomb");
    // The taught object is free while the whole root list is blocked, so the airplane cannot be
    // part of that list. It is reached through tutorialTarget.
    EXPECT_FALSE(airplane->isBlockByTut);
    for (const auto& m : GameManager::instance->matchObjectsRoot) EXPECT_TRUE(m->isBlockByTut);
    EXPECT_TRUE(HudMasked());
    ExpectBoardTapIgnored(h);

    // Posed and faded in, still inside its first second: the airplane cannot be tapped yet.
    ASSERT_TRUE(
        h.StepUntil([] { return TuturialLevel17::Instance->msk_Highlight_Object->GetAlpha() >= 1; }, 30));
    EXPECT_NEAR(airplane->GetTransform().GetPosition().y, 14.1f, 0.01f);
    // The pick works on colliders, so with this one switched off the tap passes the airplane by.
    // This protects a player who is still tapping from ending the tutorial unseen.
    ASSERT_FALSE(airplane->meshCollider->IsEnabled());
    Tap(h, *airplane);
    EXPECT_FALSE(airplane->clicked);
    EXPECT_TRUE(h.StepUntil([] { return Darkness(*TuturialLevel17::Instance) >= 0.85f; }, 60));
    // This check also spends 90 frames, which is what carries the test past the airplane's first
    // second before the next tap.
    ExpectCountdownHeld(h);  // past the second now
    ASSERT_TRUE(TuturialLevel17::Instance);
    Tap(h, *airplane);
    EXPECT_TRUE(airplane->clicked);
    ASSERT_TRUE(h.StepUntil([] { return !TuturialLevel17::Instance; }, 60));
    // The blocks on the rest of the board end with the tutorial. One left behind would make an
    // object that could not be tapped for the whole level.
    for (const auto& m : GameManager::instance->matchObjectsRoot) EXPECT_FALSE(m->isBlockByTut);
    EXPECT_FALSE(HudMasked());
    ExpectCountdownRunsFromTheLevelsTime(h);
    EXPECT_FALSE(engine::Prefs::HasKey("IsFinishTutLevel17"));
}

TEST_F(LevelTutorialTest, AnItemGoneBeforeItsTapEndsItsTutorialAndStartsTheCountdown) {
    StartupHarness h(dataDir);
    EnterLevel(h, 17);
    ASSERT_TRUE(TuturialLevel18::Instance);
    MatchObject* clock = GameManager::instance->tutorialTarget.Get();
    ASSERT_NE(clock, nullptr);
    EXPECT_EQ(clock->type, "clock");
    // Some frames pass first, and the check below confirms that the tutorial is still waiting. The
    // end that follows is then due to the clock's disappearance and nothing else.
    h.Step(30);
    ASSERT_TRUE(UIGameManager::instance->CheckIsTutorial());
    // Switching the object off stands for something else taking it away. No tap is sent, so the
    // tutorial has to notice by itself that its target is gone.
    clock->GetGameObject().SetActive(false);
    ASSERT_TRUE(h.StepUntil([] { return !TuturialLevel18::Instance; }, 60));
    for (const auto& m : GameManager::instance->matchObjectsRoot) EXPECT_FALSE(m->isBlockByTut);
    ExpectCountdownRunsFromTheLevelsTime(h);
}

TEST_F(LevelTutorialTest, ARaisedObjectGoneBeforeItsTapMovesTapThreeOnToTheGoals) {
    StartupHarness h(dataDir);
    EnterLevel(h, 0);
    ASSERT_TRUE(h.StepUntil(
        [] {
            return TuturialLevel1::Instance &&
                   TuturialLevel1::Instance->msk_Highlight_3Object->GetAlpha() >= 1;
        },
        120));
    // Index 1 is one of the three raised objects. The tutorial can no longer get its three taps,
    // so it must go on to the goals and not wait for them.
    TuturialLevel1::Instance->matchObjectsHighlight[1]->GetGameObject().SetActive(false);
    ASSERT_TRUE(
        h.StepUntil([] { return TuturialLevel1::Instance->msk_Highlight_target->GetAlpha() >= 1; }, 60));
    h.TapUi(*FindButton("btnContinue"));
    ExpectCountdownRunsFromTheLevelsTime(h);
}

// The pre-level popup at a level with a level-start tutorial, opened from the home screen's Play.
class PreLevelTutorialTest : public LevelTutorialTest {
  protected:
    // Home at this level index, its pre-level tutorial T loaded.
    template <typename T>
    void EnterHomeWith(StartupHarness& h, int levelIndex) {
        // The tutorial is chosen for this level index, so the index has to be right before the
        // home screen starts.
        Configs::LevelIndex = levelIndex;
        h.Enter();
        ASSERT_TRUE(h.StepUntil(
            [] {
                // The tutorial's own instance is part of the condition, because the later checks
                // dereference it as soon as the popup opens.
                return MenuController::Instance() && MenuController::Instance()->CanPlayGame && T::Instance;
            },
            900));
    }
    template <typename T>
    void OpenPopupUntilShown(StartupHarness& h, int tile) {
        // Needs the home screen with the home flow finished. The tile lifts and the highlight
        // fades in while the popup opens, so both are awaited together.
        h.TapUi(*FindButton("btnPlay"));
        ASSERT_TRUE(
            h.StepUntil([&] { return IsLifted(tile) && T::Instance->highlight->GetAlpha() >= 1; }, 90));
        // The popup has two tiles here, 0 and 1, so 1 - tile is the other one, which must stay
        // under the darkening.
        EXPECT_FALSE(IsLifted(1 - tile)) << "only its own tile";
    }
    static bool IsLifted(int tile) {
        // The same sign as for the booster buttons in a level: a canvas of its own on the "Vfx"
        // layer. The popup has to exist when this is called.
        const CanvasModify* lift = LevelInfoCanvas::Instance->GetSelectYourBoosterItem(tile)
                                       ->GetGameObject()
                                       .GetComponent<CanvasModify>();
        return lift && lift->canvas && lift->canvas->GetSortingLayerName() == "Vfx";
    }
    template <typename T>
    void ExpectHiddenNotEnded(StartupHarness& h, int tile) {
        // The tile drops back at once, while the highlight needs some frames to fade before it is
        // switched off. The tutorial object survives both and can therefore show itself again at
        // the next opening.
        EXPECT_FALSE(IsLifted(tile));
        ASSERT_TRUE(h.StepUntil([] { return !T::Instance->highlight->GetGameObject().IsActiveSelf(); }, 40));
        EXPECT_TRUE(T::Instance) << "hidden, not ended";
    }
    // From the level Play opened back to the home screen at that level index.
    void BackHome(StartupHarness& h, int levelIndex) {
        // The level just opened has to be fully up first. Asking for the menu during its loading
        // would mix two scene changes.
        ASSERT_TRUE(h.StepUntil(
            [] {
                GameManager* s = GameManager::instance.Get();
                return s && s->IsPlayStarted() && !ZorvManager::Instance->IsSplashActive();
            },
            900));
        // The index is set again before the menu loads, so the home screen is built for the same
        // level even if the level changed it.
        Configs::LevelIndex = levelIndex;
        ZorvManager::Instance->LoadSceneSplash("Menu").Forget();
        ASSERT_TRUE(h.StepUntil(
            [] {
                return h_AtMenu() && MenuController::Instance() && MenuController::Instance()->CanPlayGame;
            },
            900));
        h.Step(30);
    }
};

TEST_F(PreLevelTutorialTest, BombTutorialReturnsAtEveryOpeningUntilPlayAndAtEveryVisitWhileTheBombIsLocked) {
    StartupHarness h(dataDir);
    EnterHomeWith<TuturialLevel11>(h, 5);
    OpenPopupUntilShown<TuturialLevel11>(h, 0);
    h.TapUi(*LevelInfoCanvas::Instance->btnClose);
    ExpectHiddenNotEnded<TuturialLevel11>(h, 0);
    // The popup must be fully closed before Play is tapped again, since the next opening has to
    // start from nothing.
    ASSERT_TRUE(h.StepUntil([] { return !LevelInfoCanvas::Instance->GetGameObject().IsActiveSelf(); }, 90));
    OpenPopupUntilShown<TuturialLevel11>(h, 0);
    h.TapUi(*FindButton("btnPlayLevel"));
    // Starting the level does end the tutorial, unlike the close button, which just hides it.
    EXPECT_TRUE(h.StepUntil([] { return !TuturialLevel11::Instance; }, 40));
    // The bomb unlocks later, so it cannot fire here and nothing marks the tutorial done.
    BackHome(h, 5);
    EXPECT_TRUE(TuturialLevel11::Instance);
}

TEST_F(PreLevelTutorialTest, MegaClockTutorialHidesOnItsToggleAndEndsForGoodOnceTheClockRuns) {
    StartupHarness h(dataDir);
    EnterHomeWith<TuturialLevel13>(h, 12);
    OpenPopupUntilShown<TuturialLevel13>(h, 1);
    SelectYourBoosterItem& clock = *LevelInfoCanvas::Instance->GetSelectYourBoosterItem(1);
    // Choosing the clock is the action taught here. It hides the tutorial and leaves the popup
    // open, so the level can be started with the clock selected.
    h.TapUi(clock);
    ASSERT_TRUE(clock.IsSelected());
    ExpectHiddenNotEnded<TuturialLevel13>(h, 1);
    h.TapUi(*FindButton("btnPlayLevel"));
    EXPECT_TRUE(h.StepUntil([] { return !TuturialLevel13::Instance; }, 40));
    // The flag is set when the clock runs inside the level and not when it is chosen, so the wait
    // is long enough to cover the loading and the start of play.
    EXPECT_TRUE(h.StepUntil([] { return TutorialData::IsFinishTutLevel13; }, 900))
        << "the clock ran at its level";
    BackHome(h, 12);
    // The same level index as at the start, but the flag is now set, so the home screen must not
    // load the tutorial again.
    EXPECT_FALSE(TuturialLevel13::Instance);
}

}  // namespace
