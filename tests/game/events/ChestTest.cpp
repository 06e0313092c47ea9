// The chests' counts against their track steps, the record of owed rewards, and the chest reward popup:
// where its cells go, the claim's order (the caller's callback before any grant), one claim per popup, and
// a reward list that names no reward type.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../foundation/FoundationUiFixture.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/SceneManager.h"
#include "engine/skeleton/SkeletonAssets.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteAssets.h"
#include "game/economy/HeaderUIManager.h"
#include "game/economy/LifeManager.h"
#include "game/events/ChessManagerBase.h"
#include "game/events/ChessRewardManager.h"
#include "game/events/ChestProcessPuManager.h"
#include "game/events/PendingRewardGrants.h"
#include "game/foundation/AddressablesManager.h"
#include "game/foundation/Configs.h"
#include "game/foundation/UiManager.h"
#include "game/level_screens/BoostManager.h"

namespace {

using engine::GameObject;

// Builds a track whose step ids follow the list order and whose steps each pay 10 gold: Track({5,
// 8}) gives step 0 needing 5 and step 1 needing 8.
RewardThreshold Track(std::vector<int> requirements) {
    RewardThreshold track;
    for (std::size_t i = 0; i < requirements.size(); ++i)
        track.rewardThresholdNode.push_back({static_cast<int>(i), requirements[i], {{"Gold", 10}}});
    return track;
}

// Sets up the services that rewards are paid into and registers the popup prefabs, so that a test
// can open a popup by its address. Counts, track positions and owed rewards live in Prefs, which
// is why tests write them there directly and can use a fresh chest object at any time.
class ChestTest : public foundation_test::FoundationUiFixture {
  protected:
    void SetUp() override {
        // The loaders are registered before anything is instantiated, since the popups' sprites
        // and skeletons are loaded through them.
        engine::SpriteAssets::RegisterLoaders();
        engine::SkeletonAssets::RegisterLoaders();
        Start();
        // Starting from zero lets the tests compare the balance with plain sums.
        Configs::Coin = 0;
        LifeManager::CreateForRun();
        GameObject::Create("BoostManager").AddComponent<BoostManager>();
        GameObject::Create("Header").AddComponent<HeaderUIManager>();
        ChessRewardManager::RegisterPrefab();
        ChestProcessPuManager::RegisterPrefabs();
        // One frame lets the new components start before a test uses them.
        Step();
    }

    // Loads the popup, steps until it has arrived and then hands it the rewards and the claim
    // callback. The returned reference is valid only as long as the popup, which releases itself
    // after a claim.
    ChessRewardManager& OpenPopup(std::vector<RewardItemData> rewards, std::function<void()> claim = {}) {
        auto made = AddressablesManager::InstantiateGameObject(ChessRewardManager::kAddress);
        // A fatal gtest assertion cannot be used in a function that returns a value, so this is an
        // EXPECT.
        EXPECT_TRUE(StepUntil([&] { return made.IsDone(); }));
        popup = made.Result();
        auto& manager = *popup->GetComponent<ChessRewardManager>();
        manager.ShowRewardChess(std::move(rewards), std::move(claim));
        return manager;
    }
    // Position of one reward cell relative to its anchor. There is no range check, so cell must be
    // below the number of displays.
    static engine::Vector2 Slot(ChessRewardManager& manager, int cell) {
        return manager.rewardDisplays[static_cast<std::size_t>(cell)]
            ->GetGameObject()
            .GetComponent<engine::RectTransform>()
            ->GetAnchoredPosition();
    }

    // Turns false once the object is destroyed, which is how the claim test notices that the popup
    // has gone.
    engine::Ref<GameObject> popup;
};

TEST_F(ChestTest, ALevelWinFillsTheChestAndTheClaimKeepsOnlyTheSurplus) {
    LevelChessManager chest;
    chest.InitData(Track({5, 8}));
    // One short of the first step's 5, so a single win fills the chest: 5 / 5 gives a bar of 1.
    engine::Prefs::SetInt(chest.CountKey(), 4);
    // Stands for one won level. The first update uses it up, so the second call finds no new win
    // and the count stays at 5.
    Configs::UpdateLevelChess = true;
    chest.UpdateLevelProcess();
    EXPECT_EQ(chest.CurrentProcessCount(), 5);
    EXPECT_TRUE(chest.isCompleteTask);
    EXPECT_FLOAT_EQ(chest.GetFillBarProcess(), 1.0f);
    chest.UpdateLevelProcess();
    EXPECT_EQ(chest.CurrentProcessCount(), 5) << "counted once per won level";

    struct Case {
        int count, required, left;
    };
    // An exact fill leaves 5 - 5 = 0, a surplus carries over as 12 - 10 = 2, and a count below the
    // requirement ends at 0, not at 3 - 10 = -7.
    for (const Case c : {Case{5, 5, 0}, Case{12, 10, 2}, Case{3, 10, 0}}) {
        StarChessManager stars;
        stars.InitData(Track({c.required}));
        engine::Prefs::SetInt(stars.CountKey(), c.count);
        stars.ResetLevelProcess();
        EXPECT_EQ(stars.CurrentProcessCount(), c.left) << c.count << " of " << c.required;
    }
}

TEST_F(ChestTest, PastTheTracksEndEveryFillNeedsTwentyAndPaysTwentyCoins) {
    StarChessManager chest;
    // The track below has steps 0 and 1, so index 2 is the first one past its end, where the
    // built-in fill of 20 for 20 gold takes over.
    RewardThreshold::SetCurrentRewardNode("StarChest", 2);
    chest.InitData(Track({5, 8}));
    EXPECT_EQ(chest.maxProcessCount, 20);
    ASSERT_EQ(chest.currentRewardThresholdNode.rewardItemData.size(), 1u);
    EXPECT_EQ(chest.currentRewardThresholdNode.TotalGoldReward(), 20);
    engine::Prefs::SetInt(chest.CountKey(), 4);
    chest.UpdateStarChess(2);
    // 4 stored stars plus 2 new ones make 6 of 20.
    EXPECT_FLOAT_EQ(chest.GetFillBarProcess(), 0.3f);
    EXPECT_FALSE(chest.isCompleteTask) << "the star chest opens by its fill, not by the flag";
    EXPECT_EQ(static_cast<int>(Configs::StarChess), 0);
}

TEST_F(ChestTest, OwedRewardsArePaidOnceAndWaitWhileTheirServiceIsAway) {
    const int first = PendingRewardGrants::Open({{"Gold", 30}, {"Boost_Fan", 1}, {"Item", 2}});
    // Strikes the first entry without paying it, so two of the three stay owed and the 30 gold
    // never reaches the balance.
    PendingRewardGrants::Granted(first, 0);
    EXPECT_EQ(PendingRewardGrants::Count(), 2u);
    const int fans = BoostManager::Instance()->GetBoostAmount(BoostType::Fan);
    engine::Destroy(BoostManager::Instance()->GetGameObject());
    // The step lets the destruction take effect, so that GrantAll finds no booster store.
    Step();
    // The result counts only rewards really paid. The item is dropped from the record without
    // counting as paid, and the fan is kept, so the call returns 0 while the record shrinks from 2
    // to 1.
    EXPECT_EQ(PendingRewardGrants::GrantAll(), 0);
    EXPECT_EQ(PendingRewardGrants::Count(), 1u) << "the item is struck; the fan waits for the booster store";
    GameObject::Create("BoostManager").AddComponent<BoostManager>();
    EXPECT_EQ(PendingRewardGrants::GrantAll(), 1);
    EXPECT_EQ(BoostManager::Instance()->GetBoostAmount(BoostType::Fan), fans + 1);
    EXPECT_EQ(PendingRewardGrants::GrantAll(), 0);
    EXPECT_EQ(static_cast<int>(Configs::Coin), 0) << "coins struck as granted are not paid again";

    // Text that cannot be parsed reads as an empty record and does not raise an error.
    engine::Prefs::SetString(PendingRewardGrants::kKey, "{not a list");
    EXPECT_EQ(PendingRewardGrants::Count(), 0u);
}

TEST_F(ChestTest, CellsFlyToTheOneRewardSlotOrToTheTableInOrder) {
    // A single reward has a place of its own. Longer lists fill one shared table from its start,
    // so the two cells here sit where the first two of the six do.
    const std::vector<std::vector<engine::Vector2>> expected = {
        {{0, 210}},
        {{185, 70}, {-185, 70}},
        {{185, 70}, {-185, 70}, {-10, 204}, {183, 300}, {-183, 300}, {-10, 380}}};
    for (const auto& slots : expected) {
        std::vector<RewardItemData> rewards(slots.size(), RewardItemData("Gold", 5));
        ChessRewardManager& manager = OpenPopup(rewards);
        ASSERT_TRUE(StepUntil([&] { return manager.IsClaimable(); }, 200));
        // The popup can be claimable while cells are still moving, so extra frames pass before
        // positions are compared, to within half a unit.
        Step(40);
        EXPECT_EQ(manager.totalReward, static_cast<int>(slots.size()));
        for (std::size_t i = 0; i < slots.size(); ++i) {
            EXPECT_NEAR(Slot(manager, static_cast<int>(i)).x, slots[i].x, 0.5f)
                << slots.size() << " cell " << i;
            EXPECT_NEAR(Slot(manager, static_cast<int>(i)).y, slots[i].y, 0.5f)
                << slots.size() << " cell " << i;
        }
        // Each round releases its popup and steps once, so that the next one opens on an empty
        // scene.
        AddressablesManager::ReleaseInstance(popup);
        Step();
    }
}

TEST_F(ChestTest, TheClaimRunsTheCallbackBeforeAnyGrantAndOnlyOnce) {
    int calls = 0, coinsAtCallback = -1;
    // The callback notes the balance at the moment it runs; seeing 0 there proves that no coins
    // were paid before it.
    ChessRewardManager& manager = OpenPopup({{"Gold", 100}, {"Boost_Undo", 2}}, [&] {
        ++calls;
        coinsAtCallback = Configs::Coin;
    });
    // Read before the claim, since the booster's starting amount is not fixed by the fixture.
    const int undo = BoostManager::Instance()->GetBoostAmount(BoostType::Undo);
    ASSERT_TRUE(StepUntil([&] { return manager.IsClaimable(); }, 200));
    manager.ClaimClick();
    // A second tap in the same frame must change nothing: one callback and one payment.
    manager.ClaimClick();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(coinsAtCallback, 0);
    // Both rewards are on record from the tap until they are paid, so a stop in between would
    // leave them owed and not lost.
    EXPECT_EQ(PendingRewardGrants::Count(), 2u) << "owed from the claim on";
    // The balances are checked only after the popup has gone, as the grants happen on its way out.
    // From here on manager must not be used.
    ASSERT_TRUE(StepUntil([&] { return !popup; }, 400)) << "the popup releases itself";
    EXPECT_EQ(static_cast<int>(Configs::Coin), 100);
    EXPECT_EQ(BoostManager::Instance()->GetBoostAmount(BoostType::Undo), undo + 2);
    EXPECT_EQ(PendingRewardGrants::Count(), 0u);
}

TEST_F(ChestTest, ARewardListNamingNoRewardTypeNeverShowsTheClaim) {
    ChessRewardManager& manager = OpenPopup({{"Gold", 10}, {"Diamond", 1}});
    // As many frames as the other tests allow for a popup to become claimable, so a false result
    // does not just mean that it was asked too early.
    Step(200);
    EXPECT_FALSE(manager.IsClaimable());
    // Only the gold is counted; the unknown name adds no cell, and the claim stays closed for the
    // whole list.
    EXPECT_EQ(manager.totalReward, 1);
}

// A chest whose popup cannot open (its loader busy, or no popup loader) lets the home flow go on and
// stays full, unpaid and on its step, for the next visit.
TEST_F(ChestTest, AChestWhosePopupCannotOpenStaysFullForTheNextVisit) {
    GameObject::Create("Ui").AddComponent<UiManager>();
    Step();
    LevelChessManager level;
    StarChessManager stars;
    engine::Prefs::SetInt(level.CountKey(), 5);
    engine::Prefs::SetInt(stars.CountKey(), 20);
    level.ShowReward();
    stars.ShowReward();  // the chest reward popup's busy key is held by the level chest's load
    // Its popup is still loading, so the home flow has to keep waiting for this chest.
    EXPECT_FALSE(level.IsRewardHandled);
    // The refused chest reports itself as handled so that the home flow can go on, but keeps its
    // 20 stars and its step and records nothing as owed.
    ASSERT_TRUE(StepUntil([&] { return stars.IsRewardHandled; }, 200));
    EXPECT_EQ(stars.CurrentProcessCount(), 20);
    EXPECT_EQ(RewardThreshold::CurrentIndex("StarChest"), 0);
    EXPECT_EQ(PendingRewardGrants::Count(), 0u);
    ASSERT_TRUE(StepUntil([] { return engine::FindObjectOfType<ChessRewardManager>() != nullptr; }));
    EXPECT_FALSE(level.IsRewardHandled) << "the level chest's popup did open";
}

TEST_F(ChestTest, TheProgressPopupShowsTheChestsFillOrItsLockAndClosesForGood) {
    RewardThreshold::SetCurrentRewardNode("LevelChest", 1);  // the built-in second step needs 8
    // Three of the eight needed, so the bar stands at 3 / 8 = 0.375.
    engine::Prefs::SetInt("ChessProcessCountLevelChest", 3);
    // Opens the same prefab twice in this test, first unlocked and then locked; the settings have
    // to be in place before each call.
    auto open = [&] {
        auto made = AddressablesManager::InstantiateGameObject(LevelChestProcessPuManager::kAddress);
        EXPECT_TRUE(StepUntil([&] { return made.IsDone(); }));
        return made.Result();
    };
    engine::Ref<GameObject> shown = open();
    auto& progress = *shown->GetComponent<LevelChestProcessPuManager>();
    EXPECT_FLOAT_EQ(progress.fillImg->GetFillAmount(), 0.375f);
    EXPECT_EQ(progress.txtProcess->GetText(), "3/8");
    EXPECT_FALSE(progress.pnLock->IsActiveSelf());
    Step(30);
    progress.ClosePopUpClick();
    EXPECT_TRUE(StepUntil([&] { return !shown; }, 120)) << "without an advert it closes and is destroyed";

    // The unlock level is shared static state, so it is kept here and put back at the end for the
    // tests that follow.
    const int unlock = Configs::LevelUnlockLevelChest;
    Configs::LevelUnlockLevelChest = 20;
    engine::Ref<GameObject> locked = open();
    auto& lockPanel = *locked->GetComponent<LevelChestProcessPuManager>();
    EXPECT_TRUE(lockPanel.pnLock->IsActiveSelf());
    EXPECT_FALSE(lockPanel.pnUnlock->IsActiveSelf());
    EXPECT_NE(lockPanel.txtLevelUnlock->GetText().find("Level 20"), std::string::npos);
    Configs::LevelUnlockLevelChest = unlock;
}

}  // namespace
