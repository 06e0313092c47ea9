// The level scene played end to end through the pointer: a win, a full bar and a countdown that runs out.
#include <algorithm>
#include <fstream>
#include <map>

#include <nlohmann/json.hpp>

#include "PlayHarness.h"
#include "engine/assets/AssetSystem.h"
#include "engine/audio/AudioSource.h"
#include "game/foundation/LevelEditor.h"
#include "game/foundation/SoundController.h"
#include "game/level_screens/PanelEndGame.h"
#include "game/level_screens/PanelTimeUp.h"

using play_test::PlayHarness;

namespace {

bool IsGoalType(const std::string& type) {
    for (const MatchObjectData& d : GameManager::instance->targetObjects)
        if (d.icon == type && d.count > 0) return true;
    return false;
}

LevelEditor ReadLevel(int number) {
    std::ifstream in(std::string(ZORV_SOURCE_DIR) + "/assets/ZorvResources/Levels/Normal/Level " +
                     std::to_string(number) + ".asset");
    return nlohmann::json::parse(in).get<LevelEditor>();
}

}  // namespace

TEST(GamePlayScene, LevelOneIsWonByTappingItsGoalObjects) {
    PlayHarness play(1);
    ASSERT_TRUE(play.WaitForSettledPile());
    ASSERT_FALSE(play.Session().matchObjects.empty());
    engine::LogCapture log;

    int taps = 0;
    while (!GameFlags::isWin && taps < 40) {
        std::vector<MatchObject*> tappable = PlayHarness::TappableObjects();
        auto goal = std::find_if(tappable.begin(), tappable.end(),
                                 [](MatchObject* m) { return IsGoalType(m->type); });
        ASSERT_NE(goal, tappable.end()) << "no goal object can be reached by the pointer";
        MatchObject& target = **goal;
        play.Tap(target);
        EXPECT_TRUE(target.clicked) << "the tap did not reach " << target.type;
        ++taps;
        play.Step(20);
    }
    ASSERT_TRUE(GameFlags::isWin);
    EXPECT_EQ(taps, 6);  // three of each goal, each counted as it entered the bar
    EXPECT_TRUE(GameFlags::isEndGame);
    // The win screen follows one second after the last goal object entered.
    EXPECT_FALSE(play.Hud().GetShownEndGame().has_value());
    ASSERT_TRUE(play.StepUntil([&] { return play.Hud().GetShownEndGame().has_value(); }, 90));
    EXPECT_EQ(*play.Hud().GetShownEndGame(), EndGameType::Win);
    EXPECT_TRUE(log.Contains("level 1 ended: Win"));
}

TEST(GamePlayScene, BarFullOfUnlikeObjectsEndsOutOfSpace700msLater) {
    // The first level whose board holds enough types to fill its bar two of a kind at most.
    int level = 0;
    for (int n = 1; n <= 201 && level == 0; ++n) {
        LevelEditor l = ReadLevel(n);
        int types = static_cast<int>(l.targetObject.size() + l.trashObjects.size());
        if (types * 2 >= l.totalPlaneBox + 1) level = n;
    }
    ASSERT_NE(level, 0);
    PlayHarness play(level);
    ASSERT_TRUE(play.WaitForSettledPile());
    engine::LogCapture log;

    std::map<std::string, int> inBar;
    const int slots = play.Bar().MaxSlot;
    double fullAt = -1;
    int guard = 0;
    while (play.Bar().listMatchObject.size() < static_cast<std::size_t>(slots) && guard++ < 60) {
        std::vector<MatchObject*> tappable = PlayHarness::TappableObjects();
        auto pick = std::find_if(tappable.begin(), tappable.end(),
                                 [&](MatchObject* m) { return inBar[m->type] < 2; });
        ASSERT_NE(pick, tappable.end());
        std::string type = (*pick)->type;
        engine::Camera* camera = engine::Camera::Main();
        engine::Vector3 s = camera->WorldToScreenPoint((*pick)->GetTransform().GetPosition());
        engine::Input::QueueTap({s.x, s.y});
        play.Step(3);
        if ((*pick)->clicked) ++inBar[type];
        if (play.Bar().listMatchObject.size() < static_cast<std::size_t>(slots)) play.Step(15);
    }
    // The wait starts when the last object has landed in its slot.
    ASSERT_TRUE(play.StepUntil(
        [&] {
            for (const auto& m : play.Bar().listMatchObject)
                if (!m || m->isMoving || !m->isInBoard) return false;
            return true;
        },
        120))
        << "the bar never filled";
    fullAt = engine::Time::TimeSinceStart();
    ASSERT_FALSE(GameFlags::isWin);
    ASSERT_TRUE(play.StepUntil([&] { return play.Hud().GetShownEndGame().has_value(); }, 120));
    double waited = engine::Time::TimeSinceStart() - fullAt;
    EXPECT_EQ(*play.Hud().GetShownEndGame(), EndGameType::OutSpace);
    EXPECT_GE(waited, 0.7 - 1.0 / 60);
    EXPECT_LE(waited, 0.7 + 2.0 / 60);
    EXPECT_TRUE(log.Contains("ended: OutSpace"));
}

TEST(GamePlayScene, CountdownRunningOutEndsTimeUpAndOpensTheTimeUpOffer) {
    PlayHarness play(1);
    ASSERT_TRUE(
        play.StepUntil([] { return GameManager::instance && GameManager::instance->IsLevelBuilt(); }, 300));
    const int total = play.Hud().rootCountdownTime;
    ASSERT_GT(total, 0);
    engine::LogCapture log;
    // Nothing is tapped: the countdown takes one second a second.
    play.Step(60 * 10 + 2);
    EXPECT_NEAR(play.Hud().currentSecond, total - 10, 1);
    ASSERT_TRUE(play.StepUntil([&] { return play.Hud().GetShownEndGame().has_value(); }, 60 * (total + 2)));
    EXPECT_EQ(*play.Hud().GetShownEndGame(), EndGameType::TimeUp);
    EXPECT_EQ(play.Hud().currentSecond, 0);
    EXPECT_EQ(play.Hud().timePack->GetTimerText(), "0:00");
    EXPECT_TRUE(GameFlags::isEndGame);
    EXPECT_FALSE(play.Hud().timePack->isShowingWarning);
    EXPECT_EQ(log.Count("ended: TimeUp"), 1u);

    // The time-up offer opens over the stopped level and waits for the player.
    ASSERT_TRUE(play.StepUntil([] { return static_cast<bool>(PanelTimeUp::instance); }, 30));
    EXPECT_TRUE(PanelEndGame::isShowingTimeUpPanel);
    play.Step(120);
    EXPECT_TRUE(PanelTimeUp::instance);
    EXPECT_TRUE(GameFlags::isEndGame);
}

// Issue 24 (1): a level started directly had no sound service, so it played no music and no effect.
TEST(GamePlayScene, StartedDirectlyPlaysItsMusicAndATapsEffect) {
    PlayHarness play(1);
    ASSERT_TRUE(play.WaitForSettledPile());
    SoundController* sound = SoundController::instance.Get();
    ASSERT_NE(sound, nullptr) << "the level brought no sound service";
    ASSERT_TRUE(sound->bgmAudioSource && sound->sFXAudioSource);
    engine::AudioSource& music = *sound->bgmAudioSource;
    ASSERT_TRUE(play.StepUntil([&] { return music.IsPlaying(); }, 60));
    ASSERT_NE(music.GetClip(), nullptr);
    EXPECT_EQ(music.GetClip()->GetName(), "bgm_play");
    EXPECT_TRUE(music.IsLooping());

    std::vector<MatchObject*> tappable = PlayHarness::TappableObjects();
    ASSERT_FALSE(tappable.empty());
    const std::string collect =
        SoundController::EffectAddress(SfxClip::sfx_collect_items, SoundExtension::mp3);
    engine::AssetSystem& assets = *engine::AssetSystem::Current();
    ASSERT_EQ(assets.ReferenceCount<engine::AudioClip>(collect), 0);
    play.Tap(*tappable.front());
    EXPECT_TRUE(play.StepUntil(
        [&] {
            return assets.ReferenceCount<engine::AudioClip>(collect) > 0 &&
                   sound->sFXAudioSource->IsPlaying();
        },
        30))
        << "the tap's effect was never loaded and played";
}

// The level adds the service only when none exists: the long-lived one of an earlier scene stays. The
// restart comes while the first session still loads its record, which must then leave the gone session be.
TEST(GamePlayScene, RestartDuringTheRecordLoadKeepsTheOneSoundService) {
    PlayHarness play(1);
    play.Step();
    engine::Ref<SoundController> first = SoundController::instance;
    ASSERT_TRUE(first);
    play.app->Scenes().LoadSceneImmediate("GamePlay");
    play.Step(2);
    EXPECT_EQ(SoundController::instance.Get(), first.Get());
    EXPECT_EQ(play.app->Scenes().FindObjectsOfType<SoundController>(true).size(), 1u);
}
