/*
 * Checks the pure layout rules of the road map by feeding them made-up facts and comparing the
 * looks that come back. Facts builds the input, with fixed hard and reward levels. One test lays
 * out whole rows, one probes the edge where a won final level counts as played, and one covers the
 * look a node takes on reaching the centre. No scene or saved state is involved, so the tests can
 * run in any order.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "game/home/RoadMapLayout.h"

namespace {

using L = NodeLook;

RoadMapFacts Facts(int level, bool isNextLevel = false) {
    RoadMapFacts f;
    f.levelIndex = level;
    f.totalLevel = 201;
    f.isNextLevel = isNextLevel;
    // Levels 10 and 58 are hard, 4 and 60 carry rewards.
    f.isHard = [](int i) { return i == 10 || i == 58; };
    // Level 58 is in both lists, which is what lets a case show the hard look winning over the
    // reward.
    f.hasReward = [](int i) { return i == 4 || i == 60 || i == 58; };
    return f;
}

TEST(RoadMapLayout, NodesShowFinishedPlayAndComingLevelsWithTheirMarkers) {
    struct Case {
        const char* what;
        int level;
        bool isNextLevel;
        std::vector<L> looks;
    };
    const Case cases[] = {
        {"first level: nothing before it",
         0,
         false,
         {L::Hidden, L::Hidden, L::Hidden, L::Play, L::Plain, L::Plain, L::Plain}},
        {"a gift ahead",
         2,
         false,
         {L::Hidden, L::Finished, L::Finished, L::Play, L::Plain, L::Gift, L::Plain}},
        {"hard level ahead",
         8,
         false,
         {L::Finished, L::Finished, L::Finished, L::Play, L::Plain, L::Hard, L::Plain}},
        {"hard play node outranks its rewards",
         58,
         false,
         {L::Finished, L::Finished, L::Finished, L::PlayHard, L::Plain, L::Gift, L::Plain}},
        {"play node with rewards",
         60,
         false,
         {L::Finished, L::Finished, L::Finished, L::PlayGift, L::Plain, L::Plain, L::Plain}},
        {"last level: nothing after it",
         200,
         false,
         {L::Finished, L::Finished, L::Finished, L::Play, L::Hidden, L::Hidden, L::Hidden}},
        {"last level won, advance pending: no normal node is left",
         200,
         true,
         {L::Hidden, L::Hidden, L::Hidden, L::Play, L::Hidden, L::Hidden, L::Hidden}},
        {"every level played",
         201,
         false,
         {L::Hidden, L::Hidden, L::Hidden, L::ComingSoon, L::Hidden, L::Hidden, L::Hidden}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Seven nodes with the current level at index 3, so node i stands for level + i - 3. At
        // level 2 the row covers -1 to 5: -1 is hidden and 4 gets the gift.
        EXPECT_EQ(LayoutRoadMap(7, 3, Facts(c.level, c.isNextLevel)), c.looks);
    }
}

TEST(RoadMapLayout, WonLevelCountsAsPlayedOnlyWhileTheAdvanceIsPending) {
    EXPECT_FALSE(IsOutOfLevelForNodes(Facts(199, true)));
    // With the advance pending the level counts one further: 200 + 1 reaches the total of 201,
    // while 199 + 1 does not.
    EXPECT_TRUE(IsOutOfLevelForNodes(Facts(200, true)));
    EXPECT_FALSE(IsOutOfLevelForNodes(Facts(200, false)));
    EXPECT_TRUE(IsOutOfLevelForNodes(Facts(201, false)));
}

TEST(RoadMapLayout, NodeSlidingIntoTheCentreKeepsItsGiftTakesTheHardLookOrTheComingSoonLook) {
    EXPECT_EQ(AdvancedPlayLook(L::Plain, false), L::Play);
    EXPECT_EQ(AdvancedPlayLook(L::Gift, false), L::PlayGift);
    EXPECT_EQ(AdvancedPlayLook(L::Gift, true), L::PlayHard);
    EXPECT_EQ(AdvancedPlayLook(L::Hard, true), L::PlayHard);
    EXPECT_EQ(AdvancedPlayLook(L::Hidden, false), L::ComingSoon);
}

}  // namespace
