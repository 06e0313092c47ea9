// Match-action analytics: the tap and merge events with their arrangement, kind and seconds, and the combo
// that a run of merges makes.
#include "game/services/TrackingMatchAction.h"

#include <gtest/gtest.h>

#include "ServicesFixture.h"

namespace {

// Feeds taps and merges to TrackingMatchAction and checks the events they produce. Two things are
// tracked side by side: the recent taps, whose last three form an arrangement, and a run of merges
// that becomes a combo once the taps after it break the run. Seconds come from the wall clock,
// which moves only when a test advances it, so times are exact and otherwise 0. Last() describes
// the newest event, so it must be read before anything else is sent.
class TrackingMatchActionTest : public services_test::ServicesFixture {
  protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        tracking = &engine::GameObject::Create("Tracking").AddComponent<TrackingMatchAction>();
        // Apple is the single target, so the other types in these tests are reported as 'other'.
        tracking->targetTypes = {"apple"};
        Step();  // started
    }
    void Taps(std::initializer_list<const char*> types) {
        for (const char* t : types) tracking->TrackTap(t);
    }
    std::string Last() { return services_test::Describe(Events().back().parameters); }

    TrackingMatchAction* tracking = nullptr;
};

TEST_F(TrackingMatchActionTest, FromTheThirdTapEachTapDescribesTheLastThree) {
    struct Case {
        std::vector<const char*> taps;
        const char* expected;
    };
    // The action is 'match' only when all three types are equal. The item type follows the latest
    // tap alone: apple, pear, apple is 'target', while apple, apple, pear is 'other'.
    const Case cases[] = {
        {{"apple", "apple", "apple"},
         "action_type='match' item_type='target' item_arrangement='[apple]-[apple]-[apple]' time='0s' "},
        {{"apple", "pear", "apple"},
         "action_type='attempt' item_type='target' item_arrangement='[apple]-[pear]-[apple]' time='0s' "},
        {{"apple", "apple", "pear"},
         "action_type='attempt' item_type='other' item_arrangement='[apple]-[apple]-[pear]' time='0s' "}};
    for (const Case& c : cases) {
        // Taps are cleared so each case starts its own count of three. Events are not cleared,
        // hence the comparison with the count taken before the taps.
        tracking->itemsClicked.clear();
        const std::size_t before = Events().size();
        tracking->TrackTap(c.taps[0]);
        tracking->TrackTap(c.taps[1]);
        EXPECT_EQ(Events().size(), before) << "nothing before the third tap";
        tracking->TrackTap(c.taps[2]);
        ASSERT_EQ(Events().size(), before + 1);
        EXPECT_EQ(Events().back().name, "normal_match_action");
        EXPECT_EQ(Last(), std::string("gameplay_id='lv25_0a1b2c3d' ") + c.expected);
    }
    // The last case left apple, apple, pear; adding plum pushes out the first apple and gives
    // apple, pear, plum.
    tracking->TrackTap("plum");
    EXPECT_NE(Last().find("'[apple]-[pear]-[plum]'"), std::string::npos) << "the oldest is dropped";
}

TEST_F(TrackingMatchActionTest, MergesReportTheSecondsSinceThePreviousMergeAndTapsSinceTheLast) {
    // No taps come first: a merge fills all three places with its own type. With no earlier merge
    // to measure from, the time is 0s.
    tracking->TrackMerge("pear");
    EXPECT_EQ(Last(),
              "gameplay_id='lv25_0a1b2c3d' action_type='match' item_type='other' "
              "item_arrangement='[pear]-[pear]-[pear]' time='0s' ");
    clock.AdvanceWall(7);
    tracking->TrackMerge("apple");
    EXPECT_NE(Last().find("item_type='target' item_arrangement='[apple]-[apple]-[apple]' time='7s'"),
              std::string::npos);
    clock.AdvanceWall(4);
    // The 4 s count from the apple merge, not from the pear merge 11 s ago.
    Taps({"pear", "plum", "pear"});
    EXPECT_NE(Last().find("action_type='attempt'"), std::string::npos);
    EXPECT_NE(Last().find("time='4s'"), std::string::npos);
}

TEST_F(TrackingMatchActionTest, TwoMergesThenAThirdTapOfAnotherTypeSendTheCombo) {
    tracking->TrackMerge("apple");
    // The third tap equals the first one after the merge, so the combo stays open for the next
    // merge.
    Taps({"pear", "pear", "pear"});  // the first type since the merge, still at the third tap
    // This is the only time that passes in the test, so the combo's duration is the 5 s between
    // its two merges.
    clock.AdvanceWall(5);
    tracking->TrackMerge("pear");
    // Two taps are too few to end the run, so the depth still counts both merges.
    Taps({"plum", "plum"});
    EXPECT_EQ(tracking->comboDepth, 2);
    // Kiwi is the third tap and differs from plum, the first since the merge. That closes the run,
    // sends it and resets the depth.
    tracking->TrackTap("kiwi");
    EXPECT_FALSE(tracking->startCheckCombo);
    EXPECT_EQ(tracking->comboDepth, 0);
    ASSERT_EQ(Events().back().name, "normal_combo_action");
    // The combo lists the merged types in order, not the taps between them, and gives each its own
    // target or other mark.
    EXPECT_EQ(Last(),
              "gameplay_id='lv25_0a1b2c3d' item='[apple]-[pear]' item_type='[target]-[other]' "
              "combo_depth=2 combo_duration='5s' combo_type='multi_match' ");
}

TEST_F(TrackingMatchActionTest, ASingleMergeEndsItsComboSilently) {
    tracking->TrackMerge("apple");
    // The run closes here too, but a depth of one merge is no combo, so every recorded event is
    // searched to show that none was sent.
    Taps({"pear", "plum", "kiwi"});
    EXPECT_FALSE(tracking->startCheckCombo);
    for (const auto& e : Events()) EXPECT_NE(e.name, "normal_combo_action");
}

}  // namespace
