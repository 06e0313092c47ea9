// A reward track's current step: read through the index saved under the caller's key, advanced without
// bound, and its coin total and threshold test.
#include "game/foundation/RewardThreshold.h"

#include <gtest/gtest.h>

#include "FoundationFixture.h"
#include "engine/prefs/Prefs.h"

namespace {

class RewardThresholdTest : public foundation_test::FoundationFixture {
  protected:
    // Step i has id i, threshold 10 + i and 10 * i coins, so step 3 is id 3, threshold 13 and 30
    // coins. Since id equals position, the tests can read the current index from the id.
    static RewardThreshold FiveSteps() {
        RewardThreshold track;
        for (int i = 0; i < 5; ++i) track.rewardThresholdNode.push_back({i, 10 + i, {{"Gold", 10 * i}}});
        return track;
    }
};

TEST_F(RewardThresholdTest, TheCurrentStepFollowsTheIndexSavedUnderTheKey) {
    const RewardThreshold track = FiveSteps();
    ASSERT_NE(track.GetCurrentRewardNode("LevelChest"), nullptr);
    EXPECT_EQ(track.GetCurrentRewardNode("LevelChest")->id, 0) << "a fresh install starts at step 0";
    // Static, and given only the key: the index lives in the preferences, not in the track, which
    // is why a const track sees it move.
    for (int i = 0; i < 3; ++i) RewardThreshold::Add1ToCurrentRewardNode("LevelChest");
    // The stored name is the prefix "RewardThreshold" followed by the caller's key. Changing
    // either part would send players back to step 0.
    EXPECT_EQ(engine::Prefs::GetInt("RewardThresholdLevelChest", -1), 3);
    EXPECT_EQ(track.GetCurrentRewardNode("LevelChest")->id, 3);
    EXPECT_EQ(track.GetCurrentRewardNode("StarChest")->id, 0) << "each key keeps its own index";
    RestartPrefs();
    EXPECT_EQ(FiveSteps().GetCurrentRewardNode("LevelChest")->id, 3)
        << "any copy of the track, after a restart";
}

TEST_F(RewardThresholdTest, AnIndexOutsideTheStepsHasNoCurrentStepAndKeepsGrowing) {
    const RewardThreshold track = FiveSteps();
    // Five steps make 0 to 4 valid; 5 is what is stored once the last step is done. Callers must
    // check for null before using the node.
    for (int stored : {5, 7, -1}) {
        RewardThreshold::SetCurrentRewardNode("StarChest", stored);
        EXPECT_EQ(track.GetCurrentRewardNode("StarChest"), nullptr) << stored;
    }
    RewardThreshold::SetCurrentRewardNode("StarChest", 5);
    // The index isn't clamped to the track, so 5 becomes 6.
    RewardThreshold::Add1ToCurrentRewardNode("StarChest");
    EXPECT_EQ(RewardThreshold::CurrentIndex("StarChest"), 6);
}

TEST_F(RewardThresholdTest, ARefilledTrackKeepsTheSavedIndex) {
    RewardThreshold track = FiveSteps();
    RewardThreshold::SetCurrentRewardNode("LevelChest", 1);
    // Refilling replaces the steps but not the saved index, so index 1 now means id 8. The second
    // argument is the fallback, unused here because the JSON holds.
    track.InitRewardThreshold(
        R"({"rewardThresholdNode":[{"id":7,"requiredThreshold":2},{"id":8,"requiredThreshold":4}]})", {});
    ASSERT_NE(track.GetCurrentRewardNode("LevelChest"), nullptr);
    EXPECT_EQ(track.GetCurrentRewardNode("LevelChest")->id, 8);
    // Empty text takes the fallback, where index 1 is id 1 again.
    track.InitRewardThreshold("", IRewardThreshold{FiveSteps().rewardThresholdNode});
    EXPECT_EQ(track.GetCurrentRewardNode("LevelChest")->id, 1);
}

TEST(RewardThresholdNodeTest, TotalGoldIsTheFirstCoinEntry) {
    const RewardThresholdNode mixed{0, 5, {{"Boost_Magnet", 2}, {"Gold", 50}, {"Gold", 30}}};
    const RewardThresholdNode noCoins{1, 5, {{"Life", 1}}};
    // 50 and not 80: the search ends at the first Gold entry and later ones aren't added.
    EXPECT_EQ(mixed.TotalGoldReward(), 50);
    EXPECT_EQ(noCoins.TotalGoldReward(), 0);
}

TEST(RewardThresholdNodeTest, AThresholdIsReachedAtItsRequirement) {
    const RewardThresholdNode step{0, 10, {}};
    EXPECT_TRUE(step.IsThresholdReached(10));
    EXPECT_TRUE(step.IsThresholdReached(11));
    EXPECT_FALSE(step.IsThresholdReached(9));
}

}  // namespace
