// The claim popup and the simple reward popup: cells per step or entry and their scale, the claim that
// flies and credits each reward and marks crown-track steps, and the simple popup that pays at once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../foundation/FoundationUiFixture.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/SpriteAssets.h"
#include "game/economy/HeaderUIManager.h"
#include "game/economy/LifeManager.h"
#include "game/events/ClaimYourRewardCanvas.h"
#include "game/events/RewardItemBase.h"
#include "game/events/SimplePopupReward.h"
#include "game/foundation/AddressablesManager.h"
#include "game/foundation/Configs.h"
#include "game/level_screens/BoostManager.h"

namespace {

using engine::GameObject;

// A step that pays a single reward. The id matters beyond telling steps apart: the claim builds
// its mark from it, so id 2 ends up as node_key2 in Prefs.
RewardThresholdNode TrackStep(int id, const char* type, int count) {
    return {id, 1, {{type, count}}};
}

// Popups are opened by address, as the game does it, after SetUp has registered their prefabs. The
// services behind them are real, so a payment is read from the coins and the booster stock. The
// popup member follows the latest Open(), which lets a test release that popup or see it
// disappear.
class RewardPopupsTest : public foundation_test::FoundationUiFixture {
  protected:
    void SetUp() override {
        engine::SpriteAssets::RegisterLoaders();
        Start();
        Configs::Coin = 0;
        LifeManager::CreateForRun();
        GameObject::Create("BoostManager").AddComponent<BoostManager>();
        GameObject::Create("Header").AddComponent<HeaderUIManager>();
        play = &GameObject::Create("btnPlay").GetTransform();
        RewardItemBase::playButtonTarget = [this] { return play; };
        ClaimYourRewardCanvas::RegisterPrefab();
        SimplePopupReward::RegisterPrefab();
        Step();
    }
    // Clears the static hook, whose lambda holds this fixture and must not outlive it.
    void TearDown() override { RewardItemBase::playButtonTarget = {}; }

    // Uses EXPECT because ASSERT returns without a value and so does not compile in a function
    // that returns one. The reference is good only as long as the popup exists.
    template <typename T>
    T& Open(const char* address) {
        auto made = AddressablesManager::InstantiateGameObject(address);
        EXPECT_TRUE(StepUntil([&] { return made.IsDone(); }));
        popup = made.Result();
        return *popup->GetComponent<T>();
    }
    // Cells come in child order, which is the order of the rewards given to Init. They are
    // collected anew at each use because the popup owns them.
    static std::vector<YourRewardItem*> Cells(ClaimYourRewardCanvas& claim) {
        std::vector<YourRewardItem*> cells;
        for (int i = 0; i < claim.itemContainer->GetChildCount(); ++i)
            cells.push_back(claim.itemContainer->GetChild(i).GetGameObject().GetComponent<YourRewardItem>());
        return cells;
    }

    engine::Transform* play = nullptr;
    engine::Ref<GameObject> popup;
};

TEST_F(RewardPopupsTest, AListOfOneStepShowsOneBigCellAndLongerListsShowNormalCellsAndTheBurst) {
    auto& one = Open<ClaimYourRewardCanvas>(ClaimYourRewardCanvas::kAddress);
    // The vector is spelled out to pick the overload for lists: a list of one gets the double-size
    // cell, whereas the same step passed on its own below gets normal size.
    one.Init(std::vector<RewardThresholdNode>{TrackStep(0, "Gold", 10)}, {}, TrackingPlacement::unknown);
    ASSERT_EQ(Cells(one).size(), 1u);
    EXPECT_FLOAT_EQ(Cells(one)[0]->GetTransform().GetLocalScale().x, 2);
    AddressablesManager::ReleaseInstance(popup);

    auto& single = Open<ClaimYourRewardCanvas>(ClaimYourRewardCanvas::kAddress);
    single.Init(TrackStep(0, "Gold", 10), {}, TrackingPlacement::unknown);
    EXPECT_FLOAT_EQ(Cells(single)[0]->GetTransform().GetLocalScale().x, 1);
    AddressablesManager::ReleaseInstance(popup);

    auto& three = Open<ClaimYourRewardCanvas>(ClaimYourRewardCanvas::kAddress);
    three.Init({TrackStep(0, "Gold", 10), TrackStep(1, "Life", 1), TrackStep(2, "Boost_Fan", 1)}, {},
               TrackingPlacement::unknown);
    // The burst belongs to showing the popup, not to filling it, so this case has to wait for
    // Show() before looking at the effect.
    auto show = three.Show(0);
    ASSERT_TRUE(StepUntil([&] { return show.IsDone(); }));
    ASSERT_EQ(Cells(three).size(), 3u);
    for (YourRewardItem* cell : Cells(three)) EXPECT_FLOAT_EQ(cell->GetTransform().GetLocalScale().x, 1);
    EXPECT_TRUE(three.vfxBombExplosion->IsActiveSelf());
}

TEST_F(RewardPopupsTest, TheClaimCreditsEachRewardMarksStepsWithAnIndexAndEndsOnce) {
    auto& claim = Open<ClaimYourRewardCanvas>(ClaimYourRewardCanvas::kAddress);
    int done = 0;
    const int magnets = BoostManager::Instance()->GetBoostAmount(BoostType::Magnet);
    claim.Init(
        {TrackStep(2, "Gold", 500), TrackStep(3, "Boost_Magnet", 3)}, [&] { ++done; },
        TrackingPlacement::free_gift);
    auto show = claim.Show(0);
    ASSERT_TRUE(StepUntil([&] { return show.IsDone(); }));
    claim.Claim();
    // A second tap while the first claim is running must change nothing: one callback, 500 coins
    // and three magnets, not twice that.
    claim.Claim();
    // The Ref turns empty when its object is destroyed, which makes it the sign that the popup is
    // gone.
    ASSERT_TRUE(StepUntil([&] { return !popup; }, 400)) << "the popup releases itself";
    // One more second of frames gives a late second payment or callback the time to show itself
    // before the counts are read.
    Step(60);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(static_cast<int>(Configs::Coin), 500);
    EXPECT_EQ(BoostManager::Instance()->GetBoostAmount(BoostType::Magnet), magnets + 3);
    EXPECT_EQ(engine::Prefs::GetInt("node_key2", 0), 1);
    EXPECT_EQ(engine::Prefs::GetInt("node_key3", 0), 1);

    auto& entries = Open<ClaimYourRewardCanvas>(ClaimYourRewardCanvas::kAddress);
    // The fill takes the entries in order and fails at "Diamond", which already has its cell by
    // then: Life and Diamond make two, and Gold is never reached.
    auto filled = entries.Init(std::vector<RewardItemData>{{"Life", 1}, {"Diamond", 1}, {"Gold", 5}}, {},
                               TrackingPlacement::unknown);
    ASSERT_TRUE(StepUntil([&] { return filled.IsDone(); }));
    EXPECT_TRUE(filled.IsFaulted());
    EXPECT_EQ(Cells(entries).size(), 2u) << "the entries stop at the one naming no reward type";
    // Plain entries belong to no step of the track, and -1 says so; only cells with a real index
    // leave a node_key mark.
    EXPECT_EQ(Cells(entries)[0]->index, -1);
}

TEST_F(RewardPopupsTest, TheSimplePopupPaysEachStepAtOnceWithoutMarkingSteps) {
    auto& simple = Open<SimplePopupReward>(SimplePopupReward::kAddress);
    const int magnets = BoostManager::Instance()->GetBoostAmount(BoostType::Magnet);
    // Init() itself pays, without a claim to press, so both balances have risen once its task is
    // done.
    auto filled = simple.Init({TrackStep(4, "Gold", 500), TrackStep(5, "Boost_Magnet", 3)});
    ASSERT_TRUE(StepUntil([&] { return filled.IsDone(); }));
    EXPECT_EQ(static_cast<int>(Configs::Coin), 500);
    EXPECT_EQ(BoostManager::Instance()->GetBoostAmount(BoostType::Magnet), magnets + 3);
    EXPECT_TRUE(simple.rewardItems[0]->GetGameObject().IsActiveSelf());
    EXPECT_TRUE(simple.rewardItems[1]->GetGameObject().IsActiveSelf());
    // This popup reuses cells it already has instead of creating them; two steps fill the first
    // two and the third has to be hidden.
    EXPECT_FALSE(simple.rewardItems[2]->GetGameObject().IsActiveSelf());
    EXPECT_FALSE(engine::Prefs::HasKey("node_key4"));
}

}  // namespace
