// The slot bar's rules: where a tapped object goes, what re-flies, merges of three in both styles, chains,
// undo of the rightmost, the last-slot blink and the out-of-space ending.
#include <gtest/gtest.h>

#include "engine/physics/FakeBackend.h"
#include "game/gameplay/GameFlags.h"
#include "tests/game/gameplay/MatchFixture.h"

namespace {

using namespace gameplay_test;

TEST(SlotBar, InsertsAfterTheLastOfItsKindAndTheDisplacedObjectReflies) {
    MatchFixture f;
    MatchObject& a1 = f.Object("apple", {-1, 1, 0});
    MatchObject& b = f.Object("ball", {0, 1, 0});
    MatchObject& a2 = f.Object("apple", {1, 1, 0});
    a1.ClickMoveToBox(false);
    b.ClickMoveToBox(false);
    f.StepSeconds(0.5f);  // both landed
    ASSERT_TRUE(b.isInBoard);
    a2.ClickMoveToBox(false);
    // The list is reordered within the tap itself, before any frame runs; only the flights take
    // time.
    EXPECT_EQ(f.BarTypes(), (std::vector<std::string>{"apple", "apple", "ball"}));
    // The ball belongs in slot 2 at once, and flies there from slot 1 in about 0.21 s.
    EXPECT_EQ(f.Slot(2).matchObject.Get(), &b);
    EXPECT_EQ(b.flyTargetplaneBox.Get(), &f.Slot(2));
    // About 0.06 s short of the ball's landing, so it must still be on its way.
    f.StepSeconds(0.15f);
    EXPECT_TRUE(b.isMoving);
    f.StepSeconds(0.5f);
    // Settled checks the list against the slots, so it also fails if one of them was updated
    // without the other.
    EXPECT_TRUE(f.Settled());
    EXPECT_EQ(b.currentPlaneBoxIndex, 2);
    EXPECT_NEAR(b.GetTransform().GetPosition().x, f.Slot(2).GetCenterPos().x, 1e-3f);
    EXPECT_NEAR(a2.GetTransform().GetPosition().x, f.Slot(1).GetCenterPos().x, 1e-3f);
}

TEST(SlotBar, InsertPositionFollowsTheLastOfTheType) {
    MatchFixture f;
    MatchObject& a = f.Object("apple");
    MatchObject& b = f.Object("ball");
    MatchObject& c = f.Object("cherry");
    struct Case {
        std::vector<MatchObject*> bar;
        int expected;
    };
    const Case cases[] = {
        {{}, 0},
        {{&b}, 1},                           // none of its type: the end
        {{&a, &b}, 1},                       // right after the last apple
        {{&a, &a, &b, &c}, 2},               //
        {{&a, &a, &a, &b}, 4},               // three apples wait to merge: the end
        {{&b, &c, &b, &c, &b, &c, &b}, -1},  // full
    };
    for (const Case& k : cases) {
        // The bar is filled by hand and repeats the same objects, since only the order of types
        // matters for the index. No flight starts and no slot is assigned.
        f.bar->listMatchObject.clear();
        for (MatchObject* o : k.bar) f.bar->listMatchObject.emplace_back(*o);
        EXPECT_EQ(f.bar->GetAvailableIndex(a), k.expected) << "bar of " << k.bar.size();
    }
    f.bar->listMatchObject.clear();
}

// The parameter goes straight into item_match_broken_2: true merges into broken pieces, false
// plays the classic pop.
class MergeStyle : public ::testing::TestWithParam<bool> {};

TEST_P(MergeStyle, ThreeAlikeMergeOnceLandedAndLeaveTheBarEmpty) {
    MatchFixture f;
    // Must follow the fixture's construction, which sets the switch to true.
    Configs::item_match_broken_2 = GetParam();
    MatchObject* apples[] = {&f.Object("apple", {-1, 1, 0}), &f.Object("apple", {0, 1, 0}),
                             &f.Object("apple", {1, 1, 0})};
    f.Goals({{"apple", 3}});
    for (MatchObject* o : apples) o->ClickMoveToBox(false);
    // Goals count on entry, before any object has landed.
    EXPECT_EQ(f.GoalCount("apple"), 0);
    // Shorter than the 0.35 s flight, so all three are still in the air.
    f.StepSeconds(0.2f);
    for (MatchObject* o : apples) EXPECT_FALSE(o->isDestroy) << "no merge before the run stands still";
    bool slotParticlePlayed = false;
    // The particle is looked at in every frame because it may be over by the time the loop ends.
    for (int frame = 0; frame < 60; ++frame) {
        f.Step();
        slotParticlePlayed |= f.Slot(1).vfxMerge->IsAlive();
    }
    EXPECT_TRUE(f.bar->listMatchObject.empty());
    for (int i = 0; i < 3; ++i) EXPECT_EQ(f.Slot(i).planeBoxState, PlaneBoxState::Empty);
    for (MatchObject* o : apples) EXPECT_TRUE(o->isDestroy);
    EXPECT_EQ(slotParticlePlayed, !GetParam()) << "only the classic pop plays the slot's particle";
    f.StepSeconds(2.2f);
    for (MatchObject* o : apples) {
        EXPECT_FALSE(o->GetGameObject().IsActiveSelf()) << "deactivated, never destroyed";
        // The session's own list must drop the object too, or it would still count as one on the
        // board.
        EXPECT_TRUE(std::none_of(f.session->matchObjects.begin(), f.session->matchObjects.end(),
                                 [o](const auto& r) { return r.Get() == o; }));
    }
}

INSTANTIATE_TEST_SUITE_P(BothStyles, MergeStyle, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "BrokenPieces" : "Classic"; });

TEST(SlotBar, RemainingObjectsCloseTheGapAndTheNextRunMerges) {
    MatchFixture f;
    // Six quick taps: the apple run completes with the balls still flying behind it.
    MatchObject* objects[] = {&f.Object("apple"), &f.Object("apple"), &f.Object("ball"),
                              &f.Object("ball"),  &f.Object("apple"), &f.Object("ball")};
    MatchObject& pear = f.Object("pear");
    for (MatchObject* o : objects) {
        o->ClickMoveToBox(false);
        // Six taps two frames apart take 12 frames, fewer than the 21 of one flight, so nothing
        // has landed when the pear is tapped.
        f.Step(2);
    }
    // The seventh object takes the last of seven slots, so for a moment the bar is full.
    pear.ClickMoveToBox(false);
    // The fifth tap was an apple: it went in at index 2 and pushed both balls one slot to the
    // right.
    EXPECT_EQ(f.BarTypes(),
              (std::vector<std::string>{"apple", "apple", "apple", "ball", "ball", "ball", "pear"}));
    f.StepSeconds(3.0f);
    for (MatchObject* o : objects) EXPECT_TRUE(o->isDestroy);
    EXPECT_EQ(f.BarTypes(), (std::vector<std::string>{"pear"}));
    f.StepSeconds(0.5f);
    EXPECT_TRUE(f.Settled());
    EXPECT_EQ(pear.currentPlaneBoxIndex, 0) << "the pear hopped left to slot 0";
    EXPECT_FALSE(GameFlags::isPauseGame) << "the merges cancelled the full-bar check";
}

TEST(SlotBar, UndoTakesTheRightmostObjectAndGivesItsGoalBackWhileOpen) {
    struct Case {
        int ballGoal;
        int afterUndo;
    };
    // Entry lowers the goal by one. From 3 it drops to 2, is still open, and undo returns it to 3.
    // From 1 it drops to 0, counts as met, and stays there.
    for (const Case k : {Case{3, 3}, Case{1, 0}}) {
        MatchFixture f;
        MatchObject& a1 = f.Object("apple");
        MatchObject& b = f.Object("ball");
        MatchObject& a2 = f.Object("apple");
        f.Goals({{"apple", 3}, {"ball", k.ballGoal}});
        a1.ClickMoveToBox(false);
        b.ClickMoveToBox(false);
        a2.ClickMoveToBox(false);  // tapped last, but the ball is rightmost
        EXPECT_EQ(f.GoalCount("ball"), k.ballGoal - 1);
        f.StepSeconds(1.0f);
        f.bar->UndoObject();
        EXPECT_EQ(f.BarTypes(), (std::vector<std::string>{"apple", "apple"}));
        EXPECT_EQ(f.Slot(2).planeBoxState, PlaneBoxState::Empty);
        EXPECT_EQ(f.GoalCount("ball"), k.afterUndo) << "a met goal is not raised again";
        // The link is cut on the object's side as well as the slot's; otherwise the ball would
        // still point at a slot it has left.
        EXPECT_FALSE(b.planeBox);

        const auto* body = FakeBackend::Of(*f.physics)->Find(*b.rigidbody);
        ASSERT_TRUE(body);
        ASSERT_EQ(body->impulses.size(), 1u);
        const Vector3 j = body->impulses[0] / 0.02f;  // a force over one 0.02 s step
        // Half-open ranges instead of exact values: x in [0, 60), y in [80, 100), z in [100, 110).
        // The throw varies, but it always goes up and towards positive z.
        EXPECT_TRUE(j.x >= 0 && j.x < 60 && j.y >= 80 && j.y < 100 && j.z >= 100 && j.z < 110)
            << j.x << " " << j.y << " " << j.z;
        // The two waits, 0.5 s and then 0.2 s, lie on either side of the 600 ms during which
        // clicked stays set and blocks a new tap.
        f.StepSeconds(0.5f);
        EXPECT_TRUE(b.clicked) << "not tappable before 600 ms";
        f.StepSeconds(0.2f);
        EXPECT_FALSE(b.clicked);
        EXPECT_FALSE(b.isInBoard);
        // Everything the flight into the bar switched off must be undone, or the ball would hang
        // in the air or could not be hit.
        EXPECT_TRUE(b.rigidbody->UsesGravity());
        EXPECT_FALSE(b.rigidbody->IsKinematic());
        EXPECT_TRUE(b.meshCollider->IsEnabled());
    }
}

TEST(SlotBar, UndoDuringTheFlightLeavesTheObjectTappable) {
    MatchFixture f;
    MatchObject& a = f.Object("apple");
    a.ClickMoveToBox(false);
    // Well inside the 0.35 s flight, so the undo has to stop a move in progress.
    f.StepSeconds(0.1f);
    ASSERT_TRUE(a.isMoving);
    f.bar->UndoObject();
    // Outlasts both the rest of the flight and the 600 ms lock, so a landing that still went
    // through would show up here.
    f.StepSeconds(0.8f);
    EXPECT_FALSE(a.isMoving);
    EXPECT_FALSE(a.isInBoard);
    EXPECT_FALSE(a.clicked);
    EXPECT_TRUE(f.bar->listMatchObject.empty());
    // The second tap proves that the cancelled flight left nothing behind that stops a new one.
    a.ClickMoveToBox(false);
    f.StepSeconds(0.6f);
    EXPECT_TRUE(a.isInBoard) << "tapped again, it lands in slot 0";
    EXPECT_EQ(f.Slot(0).matchObject.Get(), &a);
}

TEST(SlotBar, LastSlotBlinksWhileOneIsLeftAndAFullBarEndsTheLevelAfter700ms) {
    MatchFixture f(3);
    MatchObject& a = f.Object("apple");
    MatchObject& b = f.Object("ball");
    MatchObject& c = f.Object("cherry");
    a.ClickMoveToBox(false);
    b.ClickMoveToBox(false);
    f.StepSeconds(0.5f);
    // Two of three slots are taken, so the single free one, the last, gives the warning.
    EXPECT_TRUE(f.Slot(2).isShowingNhapNhay);
    c.ClickMoveToBox(false);
    f.StepSeconds(0.45f);  // landed; the 700 ms start now
    EXPECT_FALSE(f.Slot(2).isShowingNhapNhay);
    EXPECT_TRUE(f.bar->CheckFullSlot());
    // This is 1.05 s after the tap. Had the 700 ms run from the tap and not from the landing, the
    // level would already be over; the next 0.2 s carry it past the end.
    f.StepSeconds(0.6f);
    EXPECT_FALSE(GameFlags::isPauseGame);
    f.StepSeconds(0.2f);
    EXPECT_TRUE(GameFlags::isPauseGame) << "out of space";
}

TEST(SlotBar, AWonLevelIsNotEndedAsOutOfSpace) {
    MatchFixture f(3);
    MatchObject* objects[] = {&f.Object("apple"), &f.Object("ball"), &f.Object("cherry")};
    // Replaces the fixture's open goal, so the third tap both fills the bar and meets the only
    // goal.
    f.Goals({{"cherry", 1}});
    for (MatchObject* o : objects) o->ClickMoveToBox(false);
    EXPECT_TRUE(GameFlags::isWin) << "the last goal object won the level on entry";
    // Far longer than the flight plus 700 ms, so an ending that was merely late would be caught.
    f.StepSeconds(2.0f);
    EXPECT_FALSE(GameFlags::isPauseGame);
}

TEST(SlotBar, AFullBarRefusesATapAndClearsItsClick) {
    MatchFixture f(3);
    MatchObject* objects[] = {&f.Object("apple"), &f.Object("ball"), &f.Object("cherry")};
    MatchObject& extra = f.Object("pear");
    for (MatchObject* o : objects) o->ClickMoveToBox(false);
    // No frame has run since the bar filled, so the refusal rests on the list alone and not on
    // objects having landed.
    extra.ClickMoveToBox(false);
    // If clicked stayed set, the pear could not be tapped again once a slot is free.
    EXPECT_FALSE(extra.clicked);
    EXPECT_EQ(f.bar->listMatchObject.size(), 3u);
}

}  // namespace
