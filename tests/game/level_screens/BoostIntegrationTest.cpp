// The boosters under the board and the special items, played on the real level scene through the pointer:
// taps on the booster buttons and on board objects reach the game as a player's would.
#include <algorithm>
#include <map>
#include <set>

#include "PlayHarness.h"
#include "engine/prefs/Prefs.h"
#include "game/gameplay/ItemClock.h"
#include "game/gameplay/ItemRocket.h"
#include "game/gameplay/LevelHudLink.h"
#include "game/level_screens/BoostButton.h"
#include "game/level_screens/BoostController.h"
#include "game/level_screens/BoostManager.h"
#include "game/level_screens/FreezePanel.h"
#include "game/level_screens/LevelInfoPurchase.h"

using play_test::PlayHarness;

namespace {

// Returns a reference, so a missing button has to throw; the test then fails there instead of
// going on with nothing.
BoostButton& Button(BoostType type) {
    for (const auto& b : BoostController::instance->boostButtons)
        if (b && b->boostType == type) return *b;
    throw std::runtime_error("no button");
}

int Count(BoostType type) {
    return BoostManager::Instance()->GetBoostAmount(type);
}

// An object's type and a goal's icon share the same names, which is what makes this comparison
// work.
bool IsGoalType(const std::string& type) {
    for (const MatchObjectData& d : GameManager::instance->targetObjects)
        if (d.icon == type) return true;
    return false;
}

// Every object of the pile that is still on the board.
std::vector<MatchObject*> OnBoard() {
    std::vector<MatchObject*> out;
    // A tapped object stays in this list while it flies to the bar or waits there, so being active
    // is not enough: the clicked flag is what rules it out.
    for (const auto& m : GameManager::instance->matchObjects)
        if (m && m->GetGameObject().IsActiveInHierarchy() && !m->clicked) out.push_back(m.Get());
    return out;
}

bool Active(const engine::Ref<engine::GameObject>& g) {
    return g && g->IsActiveSelf();
}

// A special object the pointer can reach: lifted clear of the pile when the pile covers it.
MatchObject& ReachableSpecial(PlayHarness& play, const std::string& type) {
    MatchObject* special = nullptr;
    // With several of the type on the board, the last one in the list is taken.
    for (const auto& m : PlayHarness::Session().specialObjects)
        if (m && m->type == type) special = m.Get();
    if (!special) throw std::runtime_error("no " + type + " on the board");
    special->GetTransform().SetPosition({0, 4, 0});
    // Any speed left from the pile would throw it aside; at rest it drops straight down, and the
    // 120 steps give it time to land.
    if (special->rigidbody) special->rigidbody->SetVelocity({0, 0, 0});
    play.Step(120);
    return *special;
}

}  // namespace

// Level 4 lies between the two unlock levels, so a single scene shows both an open and a locked
// booster.
TEST(BoosterRow, ShowsLockedCountedAndFreeLooksByLevel) {
    PlayHarness play(4);  // the magnet unlocks at 3, the undo at 5
    ASSERT_TRUE(play.WaitForSettledPile());
    BoostButton& magnet = Button(BoostType::Magnet);
    EXPECT_TRUE(magnet.isUnlock);
    EXPECT_TRUE(Active(magnet.countPack));
    EXPECT_FALSE(Active(magnet.btnAdd));
    EXPECT_TRUE(Active(magnet.free));
    EXPECT_EQ(magnet.txtCount->GetText(), std::to_string(Count(BoostType::Magnet)));
    BoostButton& undo = Button(BoostType::Undo);
    EXPECT_FALSE(undo.isUnlock);
    EXPECT_TRUE(Active(undo.lockPack));
    EXPECT_FALSE(Active(undo.countPack));
    EXPECT_EQ(undo.txtLevelUnlock->GetText(), "Lv.5");

    // A tap on a locked booster does nothing.
    const int before = Count(BoostType::Undo);
    play.TapUi(undo);
    EXPECT_EQ(Count(BoostType::Undo), before);
    EXPECT_FALSE(BoostController::isPauseGame);
}

TEST(Magnet, TakesThreeOfANeededTypeIntoTheBarAndTheyMergeFirstUseFree) {
    PlayHarness play(10);
    ASSERT_TRUE(play.WaitForSettledPile());
    const std::string goal = PlayHarness::Session().targetObjects.front().icon;
    // Read before the tap, since the merge lowers it. The test relies on the magnet serving the
    // first goal in the list.
    const int goalLeft = PlayHarness::Session().targetObjects.front().count;
    const int count = Count(BoostType::Magnet);
    ASSERT_GT(count, 0);

    play.TapUi(Button(BoostType::Magnet));
    EXPECT_TRUE(BoostController::instance->usingMagnet);
    // The pull and the merge end at different moments, so each has its own wait. Checking the goal
    // after the first alone would be too early.
    ASSERT_TRUE(play.StepUntil([] { return !BoostController::instance->usingMagnet; }, 180));
    // The three merge once they stand side by side in the bar.
    ASSERT_TRUE(play.StepUntil([] { return PlayHarness::Bar().listMatchObject.empty(); }, 240));
    EXPECT_EQ(PlayHarness::Session().targetObjects.front().count, goalLeft - 3) << goal;
    EXPECT_EQ(Count(BoostType::Magnet), count) << "the first use is free";
    EXPECT_FALSE(Active(Button(BoostType::Magnet).free));

    // The second use is charged.
    play.Step(50);
    play.TapUi(Button(BoostType::Magnet));
    play.Step(20);  // charged once the pull has begun
    EXPECT_EQ(Count(BoostType::Magnet), count - 1);
}

TEST(Fan, MovesFreeObjectsAndNoneLeavesTheBoard) {
    PlayHarness play(10);
    ASSERT_TRUE(play.WaitForSettledPile());
    // Keyed by object, so each one is later compared with its own start.
    std::map<MatchObject*, engine::Vector3> before;
    for (MatchObject* m : OnBoard()) before[m] = m->GetTransform().GetPosition();
    // The share checked at the end means little for a handful of objects.
    ASSERT_GT(before.size(), 20u);

    play.TapUi(Button(BoostType::Fan));
    EXPECT_TRUE(BoostController::instance->usingFan);
    play.Step(60 * 4);
    EXPECT_FALSE(BoostController::instance->usingFan);
    int moved = 0;
    for (const auto& [m, p] : before) {
        const engine::Vector3 now = m->GetTransform().GetPosition();
        // Small shifts from settling stay under this distance and do not count as a move.
        if ((now - p).Magnitude() > 0.3f) ++moved;
        EXPECT_TRUE(now.x > -2.6f && now.x < 2.6f && now.z > -3.2f && now.z < 3.2f && now.y > -0.3f)
            << m->type << " left the board at " << now.x << ", " << now.y << ", " << now.z;
    }
    // Whole-number division: with 21 objects the half is 10, so at least 11 must have moved.
    EXPECT_GT(moved, static_cast<int>(before.size()) / 2) << "the pile was not reshuffled";
}

TEST(Undo, ReturnsTheRightmostObjectToTheBoard) {
    PlayHarness play(10);
    ASSERT_TRUE(play.WaitForSettledPile());
    std::vector<MatchObject*> tappable = PlayHarness::TappableObjects();
    ASSERT_GE(tappable.size(), 2u);
    MatchObject* first = tappable[0];
    // A different type is picked so that the two objects in the bar cannot be mistaken for the
    // start of one match.
    auto other = std::find_if(tappable.begin(), tappable.end(),
                              [&](MatchObject* m) { return m->type != first->type; });
    ASSERT_NE(other, tappable.end());
    MatchObject* second = *other;
    play.Tap(*first);
    play.Step(20);
    play.Tap(*second);
    play.Step(40);
    ASSERT_EQ(PlayHarness::Bar().listMatchObject.size(), 2u);
    // Taken from the bar itself, not assumed to be the second one tapped, so the test does not
    // depend on how the bar orders its objects.
    const MatchObject* rightmost = PlayHarness::Bar().listMatchObject.back().Get();

    play.TapUi(Button(BoostType::Undo));
    play.Step(90);
    ASSERT_EQ(PlayHarness::Bar().listMatchObject.size(), 1u);
    EXPECT_NE(PlayHarness::Bar().listMatchObject.front().Get(), rightmost);
    // Both marks of being in the bar must be gone: an object still flagged as clicked would not
    // count as on the board.
    EXPECT_FALSE(rightmost->clicked);
    EXPECT_FALSE(rightmost->planeBox);
}

TEST(Freeze, HoldsTheCountdownTenSecondsUnderFrostThenItRunsAgain) {
    PlayHarness play(10);
    ASSERT_TRUE(play.WaitForSettledPile());
    const int count = Count(BoostType::Freeze);
    play.TapUi(Button(BoostType::Freeze));
    ASSERT_TRUE(play.StepUntil([] { return BoostController::isFreeze; }, 30));
    ASSERT_NE(engine::FindObjectOfType<FreezePanel>(), nullptr);
    // A second tap while frozen is refused and not charged.
    play.Step(50);
    play.TapUi(Button(BoostType::Freeze));
    // Compared with the count from before the first tap, so this covers both: the first use was
    // free and the second was refused.
    EXPECT_EQ(Count(BoostType::Freeze), count);

    const int held = PlayHarness::Hud().currentSecond;
    // Together with the 50 steps above this makes 590, just inside the 600 steps that ten seconds
    // take at 60 a second. A longer wait would run past the freeze.
    play.Step(60 * 9);
    EXPECT_EQ(PlayHarness::Hud().currentSecond, held);
    ASSERT_TRUE(play.StepUntil([] { return !BoostController::isFreeze; }, 120));
    play.Step(60 * 3 + 5);
    // Three seconds have passed but only two are asked for, as the countdown may be partway
    // through a second when the freeze lifts.
    EXPECT_LE(PlayHarness::Hud().currentSecond, held - 2);
    EXPECT_TRUE(play.StepUntil([] { return engine::FindObjectOfType<FreezePanel>() == nullptr; }, 60))
        << "the frost stays after the freeze";
}

TEST(Boosters, NeverOverlapAndALevelEndingMidBoosterEndsCleanly) {
    PlayHarness play(10);
    ASSERT_TRUE(play.WaitForSettledPile());
    const int fan = Count(BoostType::Fan);
    play.TapUi(Button(BoostType::Magnet));
    // Tapped straight after the magnet, with no extra steps between, so the fan is asked for while
    // the magnet is still at work.
    play.TapUi(Button(BoostType::Fan));
    EXPECT_FALSE(engine::Prefs::HasKey("IsUsedFreeFan")) << "a refused booster spends nothing";
    EXPECT_EQ(Count(BoostType::Fan), fan);
    EXPECT_FALSE(BoostController::instance->usingFan);

    // The level ends while the magnet's objects are on their way.
    play.Step(14);
    // Raises the end event directly instead of letting the countdown run out.
    LevelHudLink::onEndGame.Invoke(EndGameType::TimeUp);
    play.Step(180);
    EXPECT_FALSE(BoostController::instance->usingMagnet);
    for (const auto& m : PlayHarness::Session().matchObjects)
        if (m) {
            EXPECT_FALSE(m->isMoving) << m->type << " is still flying";
        }
    // The interrupted use still spends the free one, and the untouched default count shows that
    // nothing was charged on top.
    EXPECT_TRUE(engine::Prefs::HasKey("IsUsedFreeMagnet"));
    EXPECT_EQ(Count(BoostType::Magnet),
              BoostManager::Instance()->GetBoost(BoostType::Magnet)->default_number);
}

TEST(EmptyBooster, PausesTheLevelAndBuyingItForCoinsDebitsItsPriceOnce) {
    PlayHarness play(10);
    ASSERT_TRUE(play.WaitForSettledPile());
    // Adding the negative of the current count brings it to exactly zero, whatever the starting
    // stock is.
    BoostManager::Instance()->AddBoost(BoostType::Fan, -Count(BoostType::Fan));
    BoostButton& fan = Button(BoostType::Fan);
    EXPECT_TRUE(Active(fan.btnAdd));
    EXPECT_FALSE(Active(fan.countPack));
    const int price = fan.boostInfo.price;
    // The 40 extra coins make the debit readable: with a price of 100 the player starts at 140 and
    // must end at 40, and a second debit would show as a different sum.
    Configs::Coin = price + 40;

    play.TapUi(fan);
    EXPECT_TRUE(BoostController::isPauseGame);
    EXPECT_EQ(BoostController::instance->currentBoostButton.Get(), &fan);
    EXPECT_FALSE(BoostController::instance->usingFan) << "nothing is used";
    ASSERT_TRUE(play.StepUntil([] { return LevelInfoPurchase::Instance() != nullptr; }, 30));
    play.Step(40);  // the popup is up
    // Read only once the popup is up, so that the two seconds that follow are spent wholly behind
    // it.
    const int held = PlayHarness::Hud().currentSecond;
    play.Step(120);
    EXPECT_EQ(PlayHarness::Hud().currentSecond, held) << "the countdown runs behind the popup";

    // Two quick taps on the buy button.
    engine::Button& buy = *LevelInfoPurchase::Instance()->btnBuy;
    play.TapUi(buy);
    play.TapUi(buy);
    EXPECT_EQ(static_cast<int>(Configs::Coin), 40);
    EXPECT_EQ(Count(BoostType::Fan), LevelInfoPurchase::PackSize);
    // The text is written out, so it must be changed together with PackSize.
    EXPECT_EQ(fan.txtCount->GetText(), "3");
    EXPECT_TRUE(Active(fan.countPack));
    // The pause lifts with the purchase itself; the popup may take up to 120 more steps to go.
    EXPECT_FALSE(BoostController::isPauseGame);
    EXPECT_TRUE(play.StepUntil([] { return LevelInfoPurchase::Instance() == nullptr; }, 120));
}

TEST(Clock, ATapAddsItsSecondsToTheCountdown) {
    PlayHarness play(18);
    ASSERT_TRUE(play.WaitForSettledPile());
    MatchObject& clock = ReachableSpecial(play, "clock");
    const int before = PlayHarness::Hud().currentSecond;
    play.Tap(clock);
    ASSERT_TRUE(play.StepUntil([&] { return !clock.GetGameObject().IsActiveSelf(); }, 60));
    // One second of slack, because the countdown goes on running between the reading and the
    // moment the clock vanishes.
    EXPECT_NEAR(PlayHarness::Hud().currentSecond, before + ItemClock::BoardClockSeconds, 1);
    // If no extra time was recorded the fallback of -1 fails the comparison, where reading an
    // empty value would throw.
    EXPECT_EQ(PlayHarness::Session().eventData_Match.ExtraTime.value_or(-1), ItemClock::BoardClockSeconds);
}

TEST(Bomb, ClearsTrashObjectsOnlyEachOnce) {
    PlayHarness play(26);
    ASSERT_TRUE(play.WaitForSettledPile());
    // A copy, so that the count below goes over the pile as it was before the blast, even if the
    // session changes its own list.
    std::vector<engine::Ref<MatchObject>> all = PlayHarness::Session().matchObjects;
    MatchObject& bomb = ReachableSpecial(play, "bomb");
    play.Tap(bomb);
    play.Step(60 * 3);
    int cleared = 0;
    std::set<const MatchObject*> seen;
    for (const auto& m : all) {
        // Cleared objects are switched off, not destroyed, so an inactive one is counted while an
        // empty reference is passed over.
        if (!m || m->GetGameObject().IsActiveSelf()) continue;
        ++cleared;
        EXPECT_FALSE(IsGoalType(m->type)) << "a rocket took the goal object " << m->type;
        EXPECT_TRUE(seen.insert(m.Get()).second);
    }
    // One object for each rocket, no more and no fewer: two rockets sharing a target would leave
    // the count short.
    EXPECT_EQ(cleared, ItemRocket::BoardBombRockets);
    // The rockets are hidden once they hit.
    for (const auto& r : bomb.GetGameObject().GetComponent<ItemRocket>()->rocketModel)
        for (const auto& renderer : r->meshRenderers) EXPECT_FALSE(renderer->IsEnabled());
}
