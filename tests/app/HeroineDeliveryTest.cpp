// A won dress-item quest in the real app booted headless: the item flies onto the heroine, who puts it on
// and thanks the player.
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
#include "game/events/MenuCrownChallenge.h"
#include "game/foundation/Configs.h"
#include "game/home/QuestItemDelivery.h"
#include "game/home/RoadMapController.h"

namespace {

using startup_test::FreshDir;
using startup_test::StartupHarness;

CharacterSkinController* Heroine() {
    StoryController* story = StoryController::Instance();
    ChapterController* scene = story ? story->GetCurrentChapterController() : nullptr;
    CharacterController* character = scene ? scene->GetCharacterController() : nullptr;
    CharacterSkinController* heroine = character ? character->characterSkinController.Get() : nullptr;
    return heroine && heroine->characterSkeleton->GetSkeleton() ? heroine : nullptr;
}

bool WearsHat(CharacterSkinController& heroine) {
    engine::Skeleton& s = *heroine.characterSkeleton->GetSkeleton();
    return s.GetSkin().GetAttachment(s.GetData().FindSlot("hat"), "hat") != nullptr;
}

class HeroineDeliveryTest : public ::testing::Test {
  protected:
    HeroineDeliveryTest() : dataDir(FreshDir("heroine-delivery")) {}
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
    ASSERT_TRUE(h.StepUntil([&] { return !delivery.isFinishRewardConverstation; }, 300));
    std::string thanks;
    // The quest's closing lines are read on the way.
    ASSERT_TRUE(h.StepUntilPastAnnouncements(
        [&] {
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

}  // namespace
