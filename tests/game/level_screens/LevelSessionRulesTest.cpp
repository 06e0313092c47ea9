// Rules of the level session, the goal labels, the HUD countdown and the level window, on the real scene.
#include <algorithm>
#include <optional>

#include "PlayHarness.h"
#include "engine/physics/BulletBackend.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "game/economy/LifeManager.h"
#include "game/gameplay/GameVfxManager.h"
#include "game/gameplay/LabelObjectTarget.h"
#include "game/gameplay/LevelsManager.h"
#include "game/gameplay/PlaneBox.h"
#include "game/gameplay/TargetLabelController.h"
#include "game/story/StoriesManager.h"

using play_test::PlayHarness;

namespace {

// Returns the first live object in list order and skips empty entries. The result is null when the
// type is absent, so callers check it before use.
MatchObject* FirstOfType(const std::string& type) {
    for (const auto& m : GameManager::instance->matchObjects)
        if (m && m->type == type) return m.Get();
    return nullptr;
}

int LabelCount(const std::string& type) {
    for (const auto& l : TargetLabelController::instance->labelObjectTargets)
        if (l && l->type == type) return l->count;
    // A met goal reads 0, so a missing label needs a value that no real count here can equal.
    return -100;
}

}  // namespace

TEST(LevelSession, GoalsCountOnEntryAndTheWinFollowsOneSecondAfterTheLast) {
    PlayHarness play(1);
    ASSERT_TRUE(
        play.StepUntil([] { return GameManager::instance && GameManager::instance->IsLevelBuilt(); }, 300));
    GameManager& s = play.Session();
    ASSERT_EQ(s.targetObjects.size(), 2u);
    const std::string a = s.targetObjects[0].icon, b = s.targetObjects[1].icon;
    MatchObject* objA = FirstOfType(a);
    MatchObject* objB = FirstOfType(b);
    ASSERT_TRUE(objA && objB);

    // Goals are counted by type, so the same object can be passed three times. Starting from three
    // each, A drops to 0 and B to 1. The counts are checked without a step in between, so they
    // must change inside the call, before the task first waits.
    for (int i = 0; i < 3; ++i) s.CheckCorrectly(*objA).Forget();
    for (int i = 0; i < 2; ++i) s.CheckCorrectly(*objB).Forget();
    EXPECT_EQ(s.targetObjects[0].count, 0);
    EXPECT_EQ(s.targetObjects[1].count, 1);
    EXPECT_EQ(LabelCount(a), 0);
    EXPECT_EQ(LabelCount(b), 1);
    EXPECT_FALSE(GameFlags::isWin);
    // A fourth A is no goal any more: nothing changes.
    s.CheckCorrectly(*objA).Forget();
    EXPECT_EQ(s.targetObjects[0].count, 0);
    EXPECT_TRUE(s.CheckObjectNeedInTarget(*objB));
    EXPECT_FALSE(s.CheckObjectNeedInTarget(*objA));
    // Once its count is 0 a goal is no longer found by lookup, though its entry stays in
    // targetObjects.
    EXPECT_EQ(s.GetMatchObjectDataTarget(*objA), nullptr);

    s.CheckCorrectly(*objB).Forget();
    // Both flags are set within the last call. Only the win screen waits, which is why the time is
    // taken here.
    EXPECT_TRUE(GameFlags::isWin);
    EXPECT_TRUE(GameFlags::isEndGame);
    const double wonAt = engine::Time::TimeSinceStart();
    ASSERT_TRUE(play.StepUntil([&] { return play.Hud().GetShownEndGame().has_value(); }, 120));
    // The screen can only be noticed on a frame boundary, so two frames of slack are allowed.
    EXPECT_NEAR(engine::Time::TimeSinceStart() - wonAt, 1.0, 2.0 / 60);
    EXPECT_EQ(*play.Hud().GetShownEndGame(), EndGameType::Win);
}

TEST(LevelSession, StarsFollowTheShareOfTimeLeft) {
    PlayHarness play(1);
    ASSERT_TRUE(
        play.StepUntil([] { return GameManager::instance && GameManager::instance->IsLevelBuilt(); }, 300));
    GameManager& s = play.Session();
    // With a countdown of 100, seconds left and percent left are the same number, which keeps the
    // cases easy to read.
    s.currentLevel.countdownTime = 100;
    s.currentLevel.secTwoStar = 20;
    s.currentLevel.secThreeStar = 50;
    struct Case {
        int left, stars;
    };
    // Each bound is tried from both sides: 19 still gives one star and 20 already two, 49 gives
    // two and 50 three. 130 is more than the whole countdown, as added seconds can cause, and
    // stays at three.
    for (Case c : {Case{0, 1}, Case{19, 1}, Case{20, 2}, Case{49, 2}, Case{50, 3}, Case{130, 3}}) {
        play.Hud().currentSecond = c.left;
        EXPECT_EQ(s.TimeToStar(), c.stars) << c.left << " s left";
    }
    // No share can be taken of a zero countdown, so the call throws instead of choosing a star
    // count.
    s.currentLevel.countdownTime = 0;
    EXPECT_THROW(s.TimeToStar(), std::invalid_argument);
}

TEST(LevelSession, BoosterNamesAreRecordedOnce) {
    PlayHarness play(1);
    ASSERT_TRUE(play.StepUntil([] { return GameManager::instance != nullptr; }, 10));
    GameManager& s = play.Session();
    s.Event_AddNameBoosterUse("Magnet");
    s.Event_AddNameBoosterUse("Undo");
    s.Event_AddNameBoosterUse("Magnet");
    // Names are joined in order of first use, and the second Magnet adds nothing.
    EXPECT_EQ(s.eventData_Match.BoosterUse, "Magnet, Undo");
}

// The session's record is the analytics record (it was once a second struct of another layout): made at the
// level's start with the play id, level, lives and chapter, and stars and extra time present at 0.
TEST(LevelSession, MatchRecordIsTheAnalyticsRecordFilledAtTheStart) {
    // Level 3 is used so that a record left at level 1 would not pass.
    PlayHarness play(3);
    ASSERT_TRUE(
        play.StepUntil([] { return GameManager::instance && GameManager::instance->IsLevelBuilt(); }, 300));
    const EventData_Match& record = play.Session().eventData_Match;
    EXPECT_EQ(record.GamePlayId, Configs::CurrentGamePlayId);
    EXPECT_EQ(record.Level, 3);
    EXPECT_EQ(record.Story, StoriesManager::CurrentChapterName());
    // The life service may be absent when a level is started directly, and the record then holds 0
    // lives.
    EXPECT_EQ(record.NumLives, LifeManager::Instance ? LifeManager::Instance->currentEnergy : 0);
    // The comparison is with a filled optional, so a field left unset fails even though its value
    // would be 0.
    EXPECT_EQ(record.StarReceived, std::optional<int>(0));
    EXPECT_EQ(record.ExtraTime, std::optional<float>(0));
}

TEST(GoalLabel, RoundsItsCountAndAMetGoalStaysMet) {
    PlayHarness play(1);
    ASSERT_TRUE(play.StepUntil([] { return TargetLabelController::instance != nullptr; }, 10));
    engine::GameObject& g = engine::GameObject::Create("label");
    auto& label = g.AddComponent<LabelObjectTarget>();
    // Counts are rounded up to a multiple of three, so 7 becomes 9. Seven steps down leave 2 and
    // two more reach 0.
    label.InitData({"apple", 7, false});
    EXPECT_EQ(label.count, 9);
    for (int i = 0; i < 7; ++i) label.UpdateCount(-1);
    EXPECT_EQ(label.count, 2);
    label.UpdateCount(-1);
    label.UpdateCount(-1);
    EXPECT_EQ(label.count, 0);
    label.UpdateCount(+1);  // an object given back by the bar does not reopen the goal
    EXPECT_EQ(label.count, 0);
    // A new InitData reopens a met label, and a count of 0 is taken as 9.
    label.InitData({"apple", 0, false});
    EXPECT_EQ(label.count, 9);
}

TEST(Countdown, WarnsAtTenSecondsAndStartingAtZeroEndsAtOnce) {
    PlayHarness play(1);
    ASSERT_TRUE(
        play.StepUntil([] { return GameManager::instance && GameManager::instance->IsLevelBuilt(); }, 300));
    UIGameManager& hud = play.Hud();
    hud.StartCountdown(11);
    // Sixty steps make one second, and the extra one keeps the check off the exact frame on which
    // the second is taken.
    play.Step(61);
    EXPECT_EQ(hud.currentSecond, 10);
    EXPECT_TRUE(hud.timePack->isShowingWarning);
    hud.AddSecondsCountdown(5);  // 15 left: the next running step turns the warning off
    play.Step(60);
    EXPECT_EQ(hud.currentSecond, 14);
    EXPECT_FALSE(hud.timePack->isShowingWarning);

    GameFlags::isPauseGame = true;  // standing still: no second is taken
    // Three seconds of frames pass, which would bring 14 down to 11 if the pause did not hold.
    play.Step(180);
    EXPECT_EQ(hud.currentSecond, 14);
    GameFlags::isPauseGame = false;

    engine::LogCapture log;
    // No step follows before the check, so the time-up end has to happen inside StartCountdown
    // itself.
    hud.StartCountdown(0);
    EXPECT_EQ(*hud.GetShownEndGame(), EndGameType::TimeUp);
    EXPECT_TRUE(log.Contains("ended: TimeUp"));
}

TEST(LevelsManager, KeepsAWindowOfFiveRecords) {
    PlayHarness play(1);
    engine::GameObject& g = engine::GameObject::Create("levels");
    auto& levels = g.AddComponent<LevelsManager>();
    auto indices = [&] {
        std::vector<int> out;
        for (const LevelEditor& l : levels.levels) out.push_back(l.levelIndex);
        return out;
    };
    // LoadLevels works over several frames, so the task is kept here and the scene stepped until
    // it is done, for 60 frames at most.
    auto load = [&](int start) {
        engine::Task<void> t = levels.LoadLevels(start);
        play.StepUntil([&] { return t.IsDone(); }, 60);
    };
    // Its own start loads from level index 0, one record a frame.
    play.StepUntil([&] { return levels.levels.size() == 5; }, 30);
    EXPECT_EQ(indices(), (std::vector<int>{0, 1, 2, 3, 4}));
    // The two windows overlap: 7 to 11, then 10 to 14. Afterwards 10 and 11 must appear once, in
    // order, with 7 to 9 gone.
    load(7);
    load(10);
    EXPECT_EQ(indices(), (std::vector<int>{10, 11, 12, 13, 14}));
    // Index 200 is the last record, so the window is cut to three instead of being filled up to
    // five.
    load(198);
    EXPECT_EQ(indices(), (std::vector<int>{198, 199, 200}));
    EXPECT_FALSE(levels.IsHardLevel(15));
    // Index 12 was in the previous window, so null here shows that records leaving the window are
    // dropped.
    EXPECT_EQ(levels.GetLevelEditor(12), nullptr);
    EXPECT_EQ(levels.GetCurrentQuestRequilevel("no such item"), -1);
    // Indices count from 0 and file names from 1, so index 11 is Level 12.
    EXPECT_EQ(LevelsManager::LevelAddress(11), "Assets/ZorvResources/Levels/Normal/Level 12.asset");
}

TEST(LevelStart, PreloadsEachTypesPiecesAndNoSlotParticlePops) {
    PlayHarness play(1);
    int popped = 0;
    // Particles are summed on every frame, because a short burst would be gone by the time a
    // single check at the end ran. The bar and its slots may not exist yet in the first frames,
    // hence the null checks.
    auto countParticles = [&] {
        if (UnderBoxController* bar = UnderBoxController::instance.Get())
            for (const auto& slot : bar->planeBoxes)
                if (slot && slot->vfxMerge) popped += slot->vfxMerge->GetParticleCount();
    };
    // The condition also does the counting, so it has to run on each step up to the start of play.
    ASSERT_TRUE(play.StepUntil(
        [&] {
            countParticles();
            return GameManager::instance && GameManager::instance->IsPlayStarted();
        },
        300));
    for (int i = 0; i < 60; ++i, play.Step()) countParticles();
    EXPECT_EQ(popped, 0) << "a slot's merge particle played before any merge";
    ASSERT_TRUE(GameVfxManager::instance);
    std::vector<std::string> loaded, types;
    for (const auto& data : GameVfxManager::instance->fxM3DestroyList) loaded.push_back(data->name);
    for (const auto& m : play.Session().typeOfMatchObjects) types.push_back(m->type);
    // The names must match in order as well as in number: one loaded entry for each type.
    EXPECT_EQ(loaded, types);
    // Without this, two empty lists would pass the comparison above.
    EXPECT_EQ(types.size(), 2u);
}

TEST(LevelStart, CopiesStayOutOfThePileAndOutOfSightUntilTheLevelIsBuilt) {
    PlayHarness play(1);
    ASSERT_TRUE(
        play.StepUntil([] { return GameManager::instance && GameManager::instance->IsLevelBuilt(); }, 300));
    GameManager& s = play.Session();
    // An object counts as in the pile only when its body is dynamic and its collider and renderer
    // are both enabled. The body sits on the object itself, the other two on its first child.
    auto inPile = [](const MatchObject& m) {
        const auto* body = m.GetGameObject().GetComponent<engine::Rigidbody>();
        const auto* collider = m.GetTransform().GetChild(0).GetGameObject().GetComponent<engine::Collider>();
        const auto* renderer =
            m.GetTransform().GetChild(0).GetGameObject().GetComponent<engine::MeshRenderer>();
        return body && collider && renderer && !body->IsKinematic() && collider->IsEnabled() &&
               renderer->IsEnabled();
    };
    for (const auto& m : s.matchObjects) EXPECT_TRUE(inPile(*m)) << m->GetName();
    ASSERT_TRUE(play.StepUntil([&] { return s.IsPlayStarted(); }, 300));

    // Two copies on the template's spot, as while later templates load: they neither fall nor push apart.
    ASSERT_FALSE(s.targetObjectPrefabs.empty());
    // Despite the method's name, both copies land on the same spot, so colliding bodies would be
    // pushed apart at once.
    MatchObject* a = s.DuplicateMatchObjectWithRandomPos(*s.targetObjectPrefabs[0]);
    MatchObject* b = s.DuplicateMatchObjectWithRandomPos(*s.targetObjectPrefabs[0]);
    const engine::Vector3 spot = a->GetTransform().GetPosition();
    play.Step(30);
    // This only says that at least one of the three parts is off. The distance checks below show
    // that neither copy fell or was pushed.
    EXPECT_FALSE(inPile(*a));
    EXPECT_LT((a->GetTransform().GetPosition() - spot).Magnitude(), 1e-4f);
    EXPECT_LT((b->GetTransform().GetPosition() - spot).Magnitude(), 1e-4f);
    // This call only places the copy and leaves its physics and drawing as they were.
    s.RandomObjectPositionAndRotation(*a);
    play.Step();
    EXPECT_FALSE(inPile(*a)) << "a place alone does not form the pile";
}

TEST(LevelStart, EachObjectTypeBuildsOneHullAtTheScaleItPlaysAt) {
    PlayHarness play(1);
    ASSERT_TRUE(play.WaitForSettledPile());
    // The hull count exists only on the Bullet backend, and the cast gives null for any other.
    auto* bullet = dynamic_cast<engine::BulletBackend*>(&engine::PhysicsWorld::Current()->GetBackend());
    ASSERT_NE(bullet, nullptr);
    // The count below allows one hull per entry of typeOfMatchObjects, so the level must bring no
    // special objects.
    ASSERT_TRUE(play.Session().specialObjects.empty());
    // Copies of a type share one hull. Building it at another scale first and again at the played
    // one would raise the count above the number of types.
    EXPECT_EQ(bullet->HullShapesBuilt(), static_cast<int>(play.Session().typeOfMatchObjects.size()));
}
