// A won dress-item quest in the real app booted headless: the item flies onto the heroine, who puts it on
// and thanks the player; brought by a tool that dresses her first, she puts it on while the tool works.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "StartupHarness.h"
#include "engine/prefs/Prefs.h"
#include "engine/skeleton/Animation.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonData.h"
#include "game/chapter/ChapterCompleteCanvas.h"
#include "game/chapter/StoryController.h"
#include "game/chapter/ToolController.h"
#include "game/events/MenuCrownChallenge.h"
#include "game/foundation/Configs.h"
#include "game/home/QuestItemDelivery.h"
#include "game/home/RoadMapController.h"
#include "game/story/StoriesManager.h"

namespace {

using startup_test::FreshDir;
using startup_test::StartupHarness;

// Follows the story to the current chapter's scene, its character and the skin controller, and
// gives null at the first absent link, so the tests can poll it while the menu is still loading. A
// controller whose skeleton isn't there yet also counts as null, because WearsHat dereferences the
// skeleton unchecked.
CharacterSkinController* Heroine() {
    StoryController* story = StoryController::Instance();
    ChapterController* scene = story ? story->GetCurrentChapterController() : nullptr;
    CharacterController* character = scene ? scene->GetCharacterController() : nullptr;
    CharacterSkinController* heroine = character ? character->characterSkinController.Get() : nullptr;
    return heroine && heroine->characterSkeleton->GetSkeleton() ? heroine : nullptr;
}

// Asks the skin the skeleton has on now, not what the slot currently draws, so the answer changes
// only with the skin.
bool WearsHat(CharacterSkinController& heroine) {
    engine::Skeleton& s = *heroine.characterSkeleton->GetSkeleton();
    return s.GetSkin().GetAttachment(s.GetData().FindSlot("hat"), "hat") != nullptr;
}

class HeroineDeliveryTest : public ::testing::Test {
  protected:
    HeroineDeliveryTest() : dataDir(FreshDir("heroine-delivery")) {}
    // Each test's harness is a local of the test body, so it is gone before the folder is removed
    // here.
    ~HeroineDeliveryTest() override { std::filesystem::remove_all(dataDir); }
    std::filesystem::path dataDir;
};

TEST_F(HeroineDeliveryTest, TheWonGardenHatFliesOntoTheHeroineWhoWearsItAndThanksThePlayer) {
    StartupHarness h(dataDir);
    Configs::LevelIndex = 64;  // level 65 won: the second chapter's garden hat
    Configs::IsNextLevel = true;
    engine::Prefs::SetInt(MenuCrownChallenge::ShowTutCrownKey, 1);
    h.Enter();
    ASSERT_TRUE(h.StepUntil([&] { return h.AtMenu() && Heroine(); }, 600));
    CharacterSkinController& heroine = *Heroine();
    EXPECT_FALSE(WearsHat(heroine)) << "not earned before the delivery";

    QuestItemDelivery& delivery = *RoadMapController::Instance()->questItemDelivery;
    // Waits for the delivery to lower the flag first. A flag still raised from before would end
    // the later wait on its first check, with the hat not yet delivered.
    ASSERT_TRUE(h.StepUntil([&] { return !delivery.isFinishRewardConverstation; }, 300));
    std::string thanks;
    // The quest's closing lines are read on the way.
    ASSERT_TRUE(h.StepUntilPastAnnouncements(
        [&] {
            // Checked each time the condition runs: looping animations are passed over, so the
            // name kept is that of the last one-shot on track 0 before the delivery finished.
            if (engine::TrackEntry* e = heroine.characterSkeleton->GetState()->GetCurrent(0);
                e && e->animation && !e->loop)
                thanks = e->animation->name;
            return delivery.isFinishRewardConverstation;
        },
        600));
    EXPECT_TRUE(WearsHat(heroine));
    EXPECT_EQ(thanks, "playful_happy") << "the quest's receiving animation played once";
    ASSERT_TRUE(h.StepUntil([] { return engine::FindObjectOfType<ChapterCompleteCanvas>() != nullptr; }, 900))
        << "the hat was the chapter's last item";
}

TEST_F(HeroineDeliveryTest, AToolThatDressesFirstPutsTheHatOnWhileItPlays) {
    StartupHarness h(dataDir);
    // The index counts from zero, so 64 matches the quest level of 65 asserted below.
    Configs::LevelIndex = 64;
    Configs::IsNextLevel = true;
    engine::Prefs::SetInt(MenuCrownChallenge::ShowTutCrownKey, 1);
    h.Enter();
    ASSERT_TRUE(h.StepUntil([&] { return h.AtMenu() && Heroine(); }, 600));
    CharacterSkinController& heroine = *Heroine();
    // A reference, so the edits below change the loaded chapter itself; a copy would leave the
    // delivery as it was. They have to be in place before the delivery reads the quest.
    Quest& hat = StoriesManager::Instance->chapters[1].chapter.Quests.back();
    ASSERT_EQ(hat.level, 65);
    hat.toolType = ToolType::Tool;
    hat.tool_animation_name = "hammer";
    hat.isUpdateSkinFirst = true;

    // False while the tool or its track is absent, so it can be polled before the tool appears,
    // and false again once the animation completes.
    auto hammering = [] {
        ToolController* tool = ToolController::instance.Get();
        engine::AnimationState* state = tool ? tool->characterSkeleton->GetState() : nullptr;
        const engine::TrackEntry* now = state ? state->GetCurrent(0) : nullptr;
        return now && now->animation->name == "hammer" && !now->IsComplete();
    };
    ASSERT_TRUE(h.StepUntilPastAnnouncements(hammering, 900));
    EXPECT_FALSE(WearsHat(heroine)) << "on before the tool started";
    bool wornWhileHammering = false;
    // The hat is looked for before each step, and only while the hammer still plays. Put on as the
    // animation completes or later, it would leave the flag false.
    for (int i = 0; i < 300 && hammering(); ++i) {
        wornWhileHammering = wornWhileHammering || WearsHat(heroine);
        h.Step();
    }
    EXPECT_TRUE(wornWhileHammering);
}

}  // namespace
