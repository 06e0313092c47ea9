// The first chapter played as a player plays it, in the real app booted headless, through the real pointer
// path: the first start tells the chapter's intro, then the first-game tutorial's Play opens level 1; each
// of the chapter's levels is won by tapping; after each quest level its item flies onto its story object,
// which takes its earned look, the heroine reacts and the quest's closing lines are read to the last by
// Continue; the last quest's win opens the chapter-complete popup, whose claim pays once, and the next
// chapter's intro plays at the next home start. The level tutorials and the home screen's one-time
// introductions have their own tests and are marked done.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "HomePlayer.h"
#include "StartupHarness.h"
#include "engine/skeleton/Animation.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/ui/Text.h"
#include "game/chapter/FadeStoryObject.h"
#include "game/chapter/NormalStoryObject.h"
#include "game/chapter/StoryController.h"
#include "game/cinema/CinematicManager.h"
#include "game/cinema/VideoPlayerController.h"
#include "game/foundation/UserInfo.h"
#include "game/home/QuestItemDelivery.h"
#include "game/home/RoadMapController.h"
#include "game/home/StoryMaskController.h"
#include "game/level_screens/BoostManager.h"
#include "game/story/StoriesManager.h"
#include "game/story/TutorialStartNewGame.h"

namespace {

using home_play::ClaimableChapterPopup;
using home_play::ClaimableRewardPopup;
using home_play::TellIntro;
using home_play::UnlockedHelp;
using startup_test::FindVisibleButton;
using startup_test::FreshDir;
using startup_test::NextConversationTap;
using startup_test::PlayAccepted;
using startup_test::StartupHarness;

constexpr int kChapterCoins = 200;  // the first chapter's completeRewards: 200 coins and a magnet

ChapterController* Scene() {
    StoryController* story = StoryController::Instance();
    return story ? story->GetCurrentChapterController() : nullptr;
}

CharacterSkinController* Heroine() {
    ChapterController* scene = Scene();
    CharacterController* character = scene ? scene->GetCharacterController() : nullptr;
    CharacterSkinController* heroine = character ? character->characterSkinController.Get() : nullptr;
    return heroine && heroine->characterSkeleton && heroine->characterSkeleton->GetState() ? heroine
                                                                                           : nullptr;
}

// The first chapter's scene holds fade and swap objects only.
bool ShowsEarnedLook(const StoryObject& object) {
    if (const auto* fade = dynamic_cast<const FadeStoryObject*>(&object))
        return fade->spriteRenderer && fade->spriteRenderer->GetColor().a == 1 &&
               (!fade->oldSpriteRenderer || fade->oldSpriteRenderer->GetColor().a == 0);
    if (const auto* swap = dynamic_cast<const NormalStoryObject*>(&object))
        // The old look is shrunk away by a delivery and left out by a start.
        return (!swap->oldObject || !swap->oldObject->GetGameObject().IsActiveSelf() ||
                swap->oldObject->GetLocalScale().x == 0) &&
               (!swap->newObject ||
                (swap->newObject->GetGameObject().IsActiveSelf() && swap->newObject->GetLocalScale().x == 1));
    ADD_FAILURE() << object.GetGameObject().GetName() << " is of a kind this test does not read";
    return false;
}

// What a player saw of one delivery, from the road map's arrival to Play (or to the chapter's popup).
struct Delivery {
    bool flew = false;
    float closest = std::numeric_limits<float>::max();  // world distance of the flying item to its object
    std::vector<std::string> reactions;                 // the heroine's one-shot animations
    int linesRead = 0;
    std::string lastLine;
};

// Steps the home flow after a won quest level, reading its closing lines and taking the popups on the
// way, until done() holds.
template <typename Done>
Delivery WatchDelivery(StartupHarness& h, const StoryObject& target, Done done) {
    Delivery seen;
    QuestItemDelivery& delivery = *RoadMapController::Instance()->questItemDelivery;
    for (int frame = 0; frame < 3000 && !done(); ++frame) {
        if (engine::SpriteRenderer* fly = delivery.flyObjectItem.Get();
            fly && fly->GetGameObject().IsActiveSelf()) {
            seen.flew = true;
            const engine::Vector3 a = fly->GetTransform().GetPosition(),
                                  b = target.GetTransform().GetPosition();
            seen.closest = std::min(seen.closest, std::hypot(a.x - b.x, a.y - b.y));
        }
        if (CharacterSkinController* heroine = Heroine())
            if (engine::TrackEntry* e = heroine->characterSkeleton->GetState()->GetCurrent(0);
                e && e->animation && !e->loop &&
                (seen.reactions.empty() || seen.reactions.back() != e->animation->name))
                seen.reactions.push_back(e->animation->name);
        if (NextConversationTap()) {
            seen.lastLine = StoryMaskController::instance->view->txtDialogue->GetText();
            ++seen.linesRead;
        }
        if (!home_play::TakeHomePopup(h)) h.Step();
    }
    return seen;
}

// From the home screen after a won level to Play, taking each popup on the way as a player does.
bool ReachPlay(StartupHarness& h) {
    for (int frame = 0; frame < 1500 && !PlayAccepted(); ++frame)
        if (!home_play::TakeHomePopup(h)) h.Step();
    return PlayAccepted();
}

// The heroine's animation for a mood of the quest data.
std::string AnimationOf(CharacterState state) {
    std::string name;
    for (const CharacterAnim& a : Heroine()->characterAnims)
        if (a.characterState == state) name = a.str_anim;
    return name;
}

class StoryPlayThroughTest : public ::testing::Test {
  protected:
    StoryPlayThroughTest() : dataDir(FreshDir("story-play")) {}
    ~StoryPlayThroughTest() override { std::filesystem::remove_all(dataDir); }
    std::filesystem::path dataDir;
};

TEST_F(StoryPlayThroughTest, TheFirstChapterWonLevelByLevelDeliversEveryItemThenPaysOnceAndOpensTheNext) {
    int coinsAtPopup = 0, magnetsAtPopup = 0;
    {
        StartupHarness h(dataDir, home_play::QuickAds());
        // Frames as fast as they run: the story waits on no service thread, and the quick adverts are
        // ready within a frame or left out. Halves the run (about 60 s under the sanitizers).
        h.pause = std::chrono::microseconds(0);
        StartupHarness::ForgetStoryIntros();
        home_play::SeenTheTutorials();
        h.Enter();
        ASSERT_TRUE(h.StepUntil([] { return bool(ChapterTransitionController::instance); }, 900))
            << "a first start tells the first chapter's intro";
        EXPECT_EQ(TellIntro(h), 2);
        ASSERT_TRUE(h.StepUntil(
            [] {
                TutorialStartNewGame* t = TutorialStartNewGame::instance.Get();
                return t && t->bg && t->bg->GetAlpha() >= 1 && PlayAccepted();
            },
            300))
            << "then the first-game tutorial";

        const Chapter chapter = StoriesManager::Instance->GetCurrentChapter();
        ASSERT_EQ(chapter.id, "1");
        for (int level = 1; level <= chapter.levelEnd; ++level) {
            SCOPED_TRACE("level " + std::to_string(level));
            ASSERT_EQ(static_cast<int>(Configs::LevelIndex), level - 1);
            if (level != 2) home_play::PlayFromHome(h);  // the first level's win goes on to the second
            ASSERT_FALSE(HasFatalFailure());
            home_play::WinByTapping(h);
            ASSERT_FALSE(HasFatalFailure());
            engine::Button* next = nullptr;
            ASSERT_TRUE(
                h.StepUntil([&] { return (next = FindVisibleButton("btnContinue")) != nullptr; }, 600));
            h.TapUi(*next);
            if (level == 1) {
                ASSERT_TRUE(
                    h.StepUntil([] { return Configs::LevelIndex == 1 && home_play::LevelSettled(); }, 900));
                continue;
            }
            const auto quest = std::find_if(chapter.Quests.begin(), chapter.Quests.end(),
                                            [&](const Quest& q) { return q.level == level; });
            if (quest == chapter.Quests.end()) {
                ASSERT_TRUE(ReachPlay(h));
                continue;
            }
            ASSERT_TRUE(h.StepUntil(
                [&] { return h.AtMenu() && Scene() && Scene()->GetStoryObjectType(*quest); }, 900))
                << quest->focusPart;
            SCOPED_TRACE(quest->questItemName);
            StoryObject* object = Scene()->GetStoryObjectType(*quest);
            EXPECT_FALSE(ShowsEarnedLook(*object)) << "earned before its delivery";
            const bool last = &*quest == &chapter.Quests.back();
            const Delivery seen = WatchDelivery(h, *object, [&] {
                return last ? ClaimableChapterPopup() != nullptr
                            : PlayAccepted() && RoadMapController::Instance()
                                                    ->questItemDelivery->isFinishRewardConverstation;
            });
            EXPECT_TRUE(seen.flew);
            EXPECT_LT(seen.closest, 0.2f) << "the item reached " << quest->focusPart;
            EXPECT_TRUE(ShowsEarnedLook(*object));
            EXPECT_NE(
                std::find(seen.reactions.begin(), seen.reactions.end(), AnimationOf(quest->reciveState)),
                seen.reactions.end())
                << "the heroine's thanks";
            EXPECT_EQ(seen.linesRead, static_cast<int>(quest->conversation_end.size()));
            EXPECT_EQ(seen.lastLine, quest->conversation_end.back().languageDialogue.GetText());
            EXPECT_EQ(static_cast<int>(Configs::LevelIndex), level) << "advanced once";
            for (const Quest& earlier : chapter.Quests)
                if (earlier.level < level) {
                    EXPECT_TRUE(ShowsEarnedLook(*Scene()->GetStoryObjectType(earlier))) << earlier.focusPart;
                }
        }
        ASSERT_FALSE(HasFatalFailure());

        ChapterCompleteCanvas* popup = ClaimableChapterPopup();
        ASSERT_NE(popup, nullptr) << "the last quest opens the chapter-complete popup";
        coinsAtPopup = Configs::Coin;
        magnetsAtPopup = BoostManager::Instance()->GetBoostAmount(BoostType::Magnet);
        h.TapUi(*popup->tapToReward);
        h.TapUi(*popup->tapToReward);  // a second tap claims nothing more
        ChessRewardManager* reward = nullptr;
        ASSERT_TRUE(h.StepUntil([&] { return (reward = ClaimableRewardPopup()) != nullptr; }, 600));
        h.TapUi(*reward->btnClaim->GetComponent<engine::RectTransform>());
        engine::Button* help = nullptr;
        ASSERT_TRUE(h.StepUntil([&] { return (help = UnlockedHelp()) != nullptr; }, 900));
        EXPECT_EQ(static_cast<int>(Configs::Coin), coinsAtPopup + kChapterCoins);
        EXPECT_EQ(BoostManager::Instance()->GetBoostAmount(BoostType::Magnet), magnetsAtPopup + 1);
        EXPECT_EQ(UserInfo::StoriesFinished, 1);

        // Help enters the next chapter: the home scene starts again and plays its intro, a video, then lines.
        h.TapUi(*help);
        bool video = false;
        ASSERT_TRUE(h.StepUntil(
            [&] {
                CinematicManager* cinema = CinematicManager::Instance();
                video = video || (cinema && cinema->videoPlayerController &&
                                  cinema->videoPlayerController->IsPlayingVideo());
                return bool(ChapterTransitionController::instance);
            },
            60 * 60));
        EXPECT_TRUE(video) << "the second chapter opens with its video";
        EXPECT_EQ(TellIntro(h), 2);
        ASSERT_TRUE(h.StepUntilPastAnnouncements(PlayAccepted, 900));
        EXPECT_EQ(StoriesManager::Instance->GetCurrentChapter().id, "2");
    }
    StartupHarness again(dataDir, home_play::QuickAds());
    again.Enter();
    bool replayed = false;
    ASSERT_TRUE(again.StepUntilPastAnnouncements(
        [&] {
            replayed = replayed || ChapterTransitionController::instance || ClaimableChapterPopup();
            return again.AtMenu() && PlayAccepted();
        },
        900));
    EXPECT_FALSE(replayed) << "neither the claim nor the intro comes back";
    EXPECT_EQ(static_cast<int>(Configs::Coin), coinsAtPopup + kChapterCoins);
    EXPECT_EQ(BoostManager::Instance()->GetBoostAmount(BoostType::Magnet), magnetsAtPopup + 1);
    EXPECT_EQ(UserInfo::StoriesFinished, 1);
}

}  // namespace
