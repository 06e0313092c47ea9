// The heroine of the shipped chapter scenes: her stage comes from the level index and a delivered dress
// item, her moods from the quests, her thanks call back on time; and her talk bubble tells the next item's
// level or that new chapters are coming, pops only when the home screen allows it, once per re-arm tick,
// and sits where its first reached level entry puts it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "ChapterSceneFixture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/skeleton/Animation.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonAssets.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/ui/SpriteAssets.h"
#include "game/chapter/ChapterController.h"
#include "game/chapter/ChapterSceneBuilder.h"
#include "game/chapter/CharacterController.h"
#include "game/chapter/StoryController.h"
#include "game/chapter/TalkingController.h"
#include "game/foundation/AddressablesManager.h"
#include "game/foundation/Configs.h"
#include "game/foundation/TGlobal.h"
#include "game/story/StoriesManager.h"

namespace {

using engine::GameObject;

// Load brings up the current chapter's scene at a level index, waits for the heroine's skeleton
// and keeps the scene for the test. The tests then drive her skin, her moods or the talk bubble
// and read the outcome from the skeleton's combined skin, the animation on track 0 or the bubble's
// text and scale. The bubble is reached through a static instance, so it is read only after a
// Load. The level index and the permission to talk are static too and have to be set before the
// calls that use them.
class HeroineTest : public ChapterSceneFixture {
  protected:
    // The permission is static, so a test that grants it would otherwise let the bubble pop in
    // later tests.
    void TearDown() override { Configs::CanShowRequieLevel = false; }

    // The current chapter's scene at that level index, with the heroine loaded and started.
    CharacterSkinController& Load(int levelIndex) {
        Configs::LevelIndex = levelIndex;
        story->InitChapters().Forget();
        auto task = controller->InitChapter();
        EXPECT_TRUE(StepUntil([&] { return task.IsDone(); }, 10));
        task.Result();
        scene = controller->GetCurrentChapterController();
        EXPECT_NE(scene, nullptr);
        CharacterSkinController* heroine = scene->GetCharacterController()->characterSkinController.Get();
        // The scene's task can finish before her skeleton data is there, and the helpers below
        // dereference the skeleton unchecked.
        EXPECT_TRUE(StepUntil([&] { return heroine->characterSkeleton->GetSkeleton() != nullptr; }, 30));
        Step(2);
        return *heroine;
    }
    static bool Shows(CharacterSkinController& heroine, const char* slot, const char* attachment) {
        engine::Skeleton& s = *heroine.characterSkeleton->GetSkeleton();
        // This asks whether the combined skin holds the part, not whether the slot is drawing it
        // at the moment.
        return s.GetSkin().GetAttachment(s.GetData().FindSlot(slot), attachment) != nullptr;
    }
    static std::string Playing(CharacterSkinController& heroine) {
        // The track may be empty or hold an entry without an animation; both give an empty name,
        // which matches no mood.
        engine::TrackEntry* entry = heroine.characterSkeleton->GetState()->GetCurrent(0);
        return entry && entry->animation ? entry->animation->name : "";
    }

    // Set by each Load and borrowed from the story controller; it points to the latest scene only.
    ChapterController* scene = nullptr;
};

TEST_F(HeroineTest, HerStageFollowsTheLevelIndexAndHerMoodTheEarnedOrComingQuest) {
    // The second chapter (levels 31 to 65) ends on her garden hat at level 65.
    CharacterSkinController& before = Load(30);
    EXPECT_TRUE(Shows(before, "body", "body")) << "her starting look is built";
    EXPECT_FALSE(Shows(before, "hat", "hat"));
    EXPECT_EQ(Playing(before), "normal") << "no quest earned yet: the coming quest's start mood";
    EXPECT_TRUE(before.characterSkeleton->GetState()->GetCurrent(0)->loop);

    CharacterSkinController& later = Load(57);  // the duck (level 57) earned, the hat not yet
    EXPECT_FALSE(Shows(later, "hat", "hat"));
    EXPECT_EQ(Playing(later), "playful_happy") << "the earned quest's end mood";
}

TEST_F(HeroineTest, ADeliveredDressItemChangesHerLookThenCallsBackAndAnUnknownItemLeavesNoParts) {
    // The hat's quest is at level 65, so at index 64 she loads without it and the delivery itself
    // has to add it.
    CharacterSkinController& heroine = Load(64);  // level 65 won, its hat being delivered
    ASSERT_FALSE(Shows(heroine, "hat", "hat"));
    bool done = false;
    heroine.IncreaseSkinProgress([&] { done = true; });
    EXPECT_TRUE(Shows(heroine, "hat", "hat")) << "the new look shows at once";
    EXPECT_TRUE(Shows(heroine, "scarf", "scarf")) << "each stage is her whole look";
    // The two waits put the callback after step 12 and no later than step 24, so a callback made
    // at once or much too late fails.
    Step(12);
    EXPECT_FALSE(done);
    EXPECT_TRUE(StepUntil([&] { return done; }, 12)) << "about 300 ms later";

    // UpdateCharacterSkin chooses the item and UpdateCombinedSkin builds the look from it. An
    // unknown name gives an existing but empty skin, so even her body goes; the old look is not
    // kept.
    heroine.UpdateCharacterSkin("no_such_item");
    heroine.UpdateCombinedSkin();
    ASSERT_NE(heroine.characterSkin, nullptr);
    EXPECT_EQ(heroine.characterSkin->Size(), 0u);
    EXPECT_FALSE(Shows(heroine, "body", "body"));
}

TEST_F(HeroineTest, BelowEveryStageNothingIsBuiltAndHerAuthoredLookStays) {
    CharacterSkinController& heroine = Load(0);
    // Index 0 is now below every stage's level, so no stage qualifies.
    for (CharacterSkin& stage : heroine.characterSkins) stage.levelUnlock = 5;
    // Load has already built a skin. Dropping it first makes the null below show that InitSkin
    // built none, unlike an unknown item, which leaves an empty skin.
    heroine.characterSkin.reset();
    heroine.InitSkin().Forget();
    EXPECT_EQ(heroine.characterSkin, nullptr);
    EXPECT_EQ(Playing(heroine), "sad") << "the active quest's start mood";
}

TEST_F(HeroineTest, HerThanksCallBackAfterHalfASecondAndEndInTheQuestsEndMood) {
    // Index 1 leaves the quest of level 2 as the active one, so its moods are the ones played.
    CharacterSkinController& heroine = Load(1);  // the key of level 2 arrives
    int calls = 0;
    scene->GetCharacterController()->ShowThankYouAnim([&] { ++calls; });
    EXPECT_EQ(Playing(heroine), "sad_happy");
    EXPECT_FALSE(heroine.characterSkeleton->GetState()->GetCurrent(0)->loop);
    // The callback has to fall between steps 28 and 33, while the wait for the end mood may take
    // up to 120 steps more.
    Step(27);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(StepUntil([&] { return calls == 1; }, 6)) << "timed, not tied to the animation";
    EXPECT_TRUE(StepUntil([&] { return Playing(heroine) == "normal"; }, 120)) << "the key's end mood";
    // Further steps show that the end of the animation does not call back a second time.
    Step(60);
    EXPECT_EQ(calls, 1);
}

TEST_F(HeroineTest, TheBubbleTellsTheNextItemsLevelOrThatNewChaptersAreComing) {
    // At index 3 the quest of level 2 is earned, so the next one is at level 8, the number
    // expected in the text.
    Load(3);
    TalkingController& bubble = *TalkingController::instance;
    EXPECT_EQ(bubble.txtLevel->GetText(), TGlobal::GetLocalizedString("Zorv", "new_item_at_level_xxx", "8"))
        << "the scene's start names the hammer's level";

    // A level of -1 says that no quest is left. The text then depends on the pending flag alone,
    // and a language change must not bring an old level back.
    bubble.SetRequieLevel(-1);
    EXPECT_EQ(bubble.txtLevel->GetText(), "") << "no quest left and no new chapters awaited: silent";
    bubble.ChangeLanguage();
    EXPECT_EQ(bubble.txtLevel->GetText(), "");

    story->IsPendingUpdateChapter(true);
    bubble.SetRequieLevel(-1);
    const std::string soon = TGlobal::GetLocalizedString("Zorv", "new_chapters_are_coming_soon");
    EXPECT_EQ(bubble.txtLevel->GetText(), soon);
    // A level that could be shown is stored on purpose, so the unchanged text proves which of the
    // two takes precedence.
    bubble.m_level = 12;
    bubble.ChangeLanguage();
    EXPECT_EQ(bubble.txtLevel->GetText(), soon) << "awaiting new chapters wins over a stored level";
}

TEST_F(HeroineTest, TheBubblePopsAtATalkMomentOnlyWhenAllowedAndArmedOncePerTick) {
    Load(3);
    TalkingController& bubble = *TalkingController::instance;
    ASSERT_TRUE(bubble.canShowTalk) << "armed when it starts; the first re-arm tick is 20 s away";
    Configs::CanShowRequieLevel = false;
    bubble.CheckShowRequieLevel();
    // Long enough for a pop to show, as the allowed one below is at full scale after twenty steps.
    Step(30);
    EXPECT_FLOAT_EQ(bubble.GetTransform().GetLocalScale().x, 0) << "the home flow has not finished";
    EXPECT_TRUE(bubble.canShowTalk) << "a refused moment keeps the bubble armed";

    Configs::CanShowRequieLevel = true;
    bubble.CheckShowRequieLevel();
    EXPECT_FALSE(bubble.canShowTalk);
    Step(20);
    EXPECT_FLOAT_EQ(bubble.GetTransform().GetLocalScale().x, TalkingController::kShownScale);
    EXPECT_TRUE(StepUntil([&] { return bubble.GetTransform().GetLocalScale().x == 0; }, 240))
        << "it shrinks away after three seconds";
    // The first pop used up the arming and no tick has come since, so being allowed is not enough.
    bubble.CheckShowRequieLevel();
    Step(20);
    EXPECT_FLOAT_EQ(bubble.GetTransform().GetLocalScale().x, 0)
        << "a second moment before a tick shows nothing";
}

TEST_F(HeroineTest, TheBubbleSitsWhereTheFirstListedReachedLevelPutsIt) {
    Load(7);
    TalkingController& bubble = *TalkingController::instance;
    // Both entries, levels 1 and 5, are reached at index 7. Listed as a then b the bubble goes to
    // (0.5, 1), as b then a to (-0.5, 2): list order decides, not the highest level.
    const LevelPos a{1, {0.5f, 1}}, b{5, {-0.5f, 2}};
    for (const auto& [entries, expected] :
         {std::pair{std::vector<LevelPos>{a, b}, a.pos}, std::pair{std::vector<LevelPos>{b, a}, b.pos}}) {
        bubble.levelPos = entries;
        bubble.SetRequieLevel(8);
        EXPECT_FLOAT_EQ(bubble.GetTransform().GetLocalPosition().x, expected.x);
        EXPECT_FLOAT_EQ(bubble.GetTransform().GetLocalPosition().y, expected.y);
    }
}

// Her stages name the chapter's worn items exactly, are made of skins her skeleton has, and every mood a
// quest asks for has its animation.
TEST_F(HeroineTest, EveryShippedHeroineHasAStageForEachWornItemAndAnAnimationForEachMood) {
    ASSERT_FALSE(story->chapters.empty());
    for (const IChapter& entry : story->chapters) {
        const Chapter& c = entry.chapter;
        SCOPED_TRACE("chapter " + c.id);
        // One below the chapter's first level makes that chapter current with nothing earned: a
        // levelStart of 31 gives index 30.
        CharacterSkinController& heroine = Load(c.levelStart - 1);
        const engine::SkeletonData& data = heroine.characterSkeleton->GetSkeleton()->GetData();
        ASSERT_FALSE(heroine.characterSkins.empty());
        EXPECT_EQ(heroine.characterSkins.front().skinType, "start");
        for (const CharacterSkin& stage : heroine.characterSkins)
            for (const std::string& skin : stage.skins) EXPECT_NE(data.FindSkin(skin), nullptr) << skin;
        for (const Quest& q : c.Quests) {
            StoryObject* object = scene->GetStoryObjectType(q);
            ASSERT_NE(object, nullptr) << q.focusPart;
            // The comparison works both ways: a dress item without a stage fails, and so does a
            // stage named after an item that is not worn. Names must match exactly.
            const bool staged =
                std::any_of(heroine.characterSkins.begin(), heroine.characterSkins.end(),
                            [&](const CharacterSkin& s) { return s.skinType == q.questItemName; });
            EXPECT_EQ(staged, object->objectType == ObjectType::DressItem) << q.questItemName;
            for (CharacterState mood : {q.startState, q.poseState, q.reciveState, q.endState}) {
                const auto anim =
                    std::find_if(heroine.characterAnims.begin(), heroine.characterAnims.end(),
                                 [&](const CharacterAnim& a) { return a.characterState == mood; });
                // Fatal, because the next line dereferences the iterator and must not do so at the
                // end of the list.
                ASSERT_NE(anim, heroine.characterAnims.end()) << static_cast<int>(mood);
                EXPECT_NE(data.FindAnimation(anim->str_anim), nullptr) << anim->str_anim;
            }
        }
        // The lookup gives an index, so zero is a valid find and only a negative value means the
        // event is absent.
        EXPECT_GE(data.FindEvent("talk"), 0);
        // Released before the next Load puts another chapter's scene into the same member.
        AddressablesManager::ReleaseInstance(engine::Ref<GameObject>(scene->GetGameObject()));
        Step();
    }
}

}  // namespace
