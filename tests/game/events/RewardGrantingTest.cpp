// The grant table through both grants of a reward cell: what each type credits where, the flight before
// an animated grant (credit on landing, then the shrink), a cell destroyed mid-flight, and the
// double-crown time's carry-over and lazy expiry.
#include "game/events/RewardItemBase.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../foundation/FoundationUiFixture.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/SpriteAssets.h"
#include "game/economy/HeaderUIManager.h"
#include "game/economy/LifeManager.h"
#include "game/foundation/Configs.h"
#include "game/foundation/FlyObject.h"
#include "game/foundation/RewardManager.h"
#include "game/foundation/TGlobal.h"
#include "game/level_screens/BoostManager.h"

namespace {

using engine::GameObject;

// The services that receive the grants are real objects here, so each test reads a balance from
// its owner before and after a grant. The header's lives widget and the play button serve as
// landing places for the flights. SetUp must have run before a cell is made, since a grant looks
// these up while it runs.
class RewardGranting : public foundation_test::FoundationUiFixture {
  protected:
    void SetUp() override {
        engine::SpriteAssets::RegisterLoaders();
        Start();
        Configs::Coin = 0;
        lives = &LifeManager::CreateForRun();
        GameObject::Create("BoostManager").AddComponent<BoostManager>();
        GameObject& header = GameObject::Create("Header");
        headerBar = &header.AddComponent<HeaderUIManager>();
        headerBar->lifePack = GameObject::Create("lifePack", &header.GetTransform()).GetTransform();
        play = &GameObject::Create("btnPlay").GetTransform();
        play->SetPosition({0, -6, 0});
        // The hook is static and its lambda holds this fixture, so TearDown has to clear it before
        // the fixture is gone.
        RewardItemBase::playButtonTarget = [this] { return play; };
        Step();
        // Filling up and then taking back the whole count leaves exactly zero lives, which the
        // flight test relies on when it expects 0 in mid-air and 2 after landing.
        lives->FillUpEnergy();
        lives->AddEnergy(-lives->currentEnergy);
    }
    void TearDown() override { RewardItemBase::playButtonTarget = {}; }

    // The cell finds its sprite and its flight on the same object, so both are added before it.
    // The fly flag is set before the Step, so the components see it when they run their first
    // frame.
    RewardItemBase& MakeCell() {
        GameObject& g = GameObject::Create("RewardCell");
        g.AddComponent<engine::SpriteRenderer>();
        auto& fly = g.AddComponent<FlyObject>();
        fly.useFlyFuncOnly = true;
        auto& cell = g.AddComponent<RewardItemBase>();
        Step();
        return cell;
    }
    static int Boosts(BoostType type) { return BoostManager::Instance()->GetBoostAmount(type); }

    LifeManager* lives = nullptr;
    HeaderUIManager* headerBar = nullptr;
    engine::Transform* play = nullptr;
};

// What one entry changes, read the same way before and after the grant.
struct GrantCase {
    RewardType type;
    int count;
    // With "s" the count means seconds of free use for the boosters that have such time; empty, it
    // means pieces. The fan ignores it and still gains a piece.
    const char* contact;
    const char* what;
    std::function<int()> read;
    // The expected difference, not the resulting balance. Zero marks a row that checks that
    // something stays untouched.
    int change;
};

// The readers look up their service when called, not when the table is built, so one row can be
// read on both sides of a grant. Some grants appear twice to be seen from two sides: 300 airplanes
// with "s" must add 300 free seconds and no stock.
std::vector<GrantCase> Cases() {
    auto coins = [] { return static_cast<int>(Configs::Coin); };
    auto energy = [] { return LifeManager::Instance->currentEnergy; };
    auto limitless = [] {
        // Adding a half rounds to the nearest second; a plain cast would turn 899.98 into 899.
        return static_cast<int>(LifeManager::Instance->currentLimitlessEnergyTime() + 0.5f);
    };
    // The inner lambda keeps its own copy of the booster type, because the parameter is gone by
    // the time the row is read.
    auto stock = [](BoostType t) { return [t] { return BoostManager::Instance()->GetBoostAmount(t); }; };
    auto free = [](BoostType t) {
        return [t] { return BoostManager::Instance()->GetBoost(t)->GetCurrentFreeTime(); };
    };
    return {
        {RewardType::Gold, 250, "", "coins", coins, 250},
        {RewardType::Life, 2, "", "lives", energy, 2},
        {RewardType::InfinityLifeTime, 900, "s", "limitless seconds", limitless, 900},
        {RewardType::Boost_Magnet, 2, "", "magnets", stock(BoostType::Magnet), 2},
        {RewardType::Boost_Undo, 1, "", "undos", stock(BoostType::Undo), 1},
        {RewardType::Boost_Freeze, 3, "", "freezes", stock(BoostType::Freeze), 3},
        {RewardType::Boost_Fan, 1, "s", "fans (seconds mean nothing here)", stock(BoostType::Fan), 1},
        {RewardType::Boost_MegaClock, 2, "", "mega clocks", stock(BoostType::MegaClock), 2},
        {RewardType::Boost_MegaClock, 2, "", "airplanes untouched by a mega clock",
         stock(BoostType::Airplane), 0},
        {RewardType::Boost_Airplane, 300, "", "airplanes", stock(BoostType::Airplane), 300},
        {RewardType::Boost_Airplane, 300, "s", "airplane free seconds", free(BoostType::Airplane), 300},
        {RewardType::Boost_Airplane, 300, "s", "airplane stock untouched by seconds",
         stock(BoostType::Airplane), 0},
        {RewardType::Boost_MegaClock, 120, "s", "mega clock free seconds", free(BoostType::MegaClock), 120},
        {RewardType::X2_Crown, 600, "s", "double-crown seconds",
         [] { return RewardManager::GetCurrentFreeTimeX2Crown(); }, 600},
        {RewardType::Item, 4, "", "coins after an item", coins, 0},
        {RewardType::None, 4, "", "coins after none", coins, 0},
        {static_cast<RewardType>(42), 4, "", "coins after a value outside the table", coins, 0},
    };
}

TEST_F(RewardGranting, BothGrantsCreditEachTypeToTheServiceThatOwnsIt) {
    for (bool animated : {false, true})
        for (const GrantCase& c : Cases()) {
            SCOPED_TRACE(std::string(animated ? "RewardAction: " : "PassiveReceive: ") + c.what);
            // All rows run in one fixture and the balances pile up, so only the difference counts:
            // the second gold grant goes from 250 to 500 and still reads as 250.
            const int before = c.read();
            // Each row gets a new cell, since an animated grant may shrink its cell away and leave
            // it inactive.
            RewardItemBase& cell = MakeCell();
            if (animated) {
                engine::Task<> grant = cell.RewardAction(c.type, c.count, c.contact);
                ASSERT_TRUE(StepUntil([&] { return grant.IsDone(); }));
            } else {
                cell.PassiveReceive(c.type, c.count, c.contact);
            }
            // The flight takes its 0.85 s off a running count of seconds.
            EXPECT_NEAR(c.read() - before, c.change, animated ? 1 : 0);
        }
}

TEST_F(RewardGranting, AnimatedLivesLandOnTheLivesWidgetThenCountThenTheCellShrinksAway) {
    RewardItemBase& cell = MakeCell();
    // A Ref to the object is kept so that it can still be inspected after the grant has finished
    // with the cell.
    engine::Ref<GameObject> object(cell.GetGameObject());
    engine::Task<> grant = cell.RewardAction(RewardType::Life, 2, "");
    // Twenty frames are a third of a second, well inside the 0.85 s flight, so a credit made at
    // the start of the claim would show up here.
    Step(20);  // mid-flight
    EXPECT_EQ(lives->currentEnergy, 0) << "lives count when the icon arrives, not when the claim starts";
    ASSERT_TRUE(StepUntil([&] { return grant.IsDone(); }));
    EXPECT_EQ(lives->currentEnergy, 2);
    const engine::Vector3 widget = headerBar->lifePack->GetPosition();
    EXPECT_NEAR(object->GetTransform().GetPosition().x, widget.x, 0.01);
    EXPECT_NEAR(object->GetTransform().GetPosition().y, widget.y, 0.01);
    EXPECT_TRUE(object->IsActiveSelf()) << "the task completes as the shrink starts";
    Step(15);  // 0.25 s
    EXPECT_FALSE(object->IsActiveSelf());
    EXPECT_NEAR(object->GetTransform().GetLocalScale().x, 0, 1e-4);
}

TEST_F(RewardGranting, AnimatedCoinsCountAtOnceAndTheCellStays) {
    RewardItemBase& cell = MakeCell();
    // A place away from the origin makes a move visible: the cell must still be at x = 1 a second
    // later.
    cell.GetTransform().SetPosition({1, 1, 0});
    engine::Task<> grant = cell.RewardAction(RewardType::Gold, 250, "");
    // Coins need no waiting: the task is already done when the call returns, before any frame has
    // run, and the cell neither flies nor shrinks.
    EXPECT_TRUE(grant.IsDone());
    EXPECT_EQ(Configs::Coin, 250);
    Step(60);
    EXPECT_TRUE(cell.GetGameObject().IsActiveSelf());
    EXPECT_NEAR(cell.GetTransform().GetPosition().x, 1, 1e-4);
}

TEST_F(RewardGranting, ABoosterFliesToPlayAndIsCreditedEvenWhenItsCellIsDestroyedMidFlight) {
    RewardItemBase& cell = MakeCell();
    bool recorded = false;
    const int before = Boosts(BoostType::Fan);
    // The callback writes to a local by reference, so that local is declared before the task and
    // outlives it.
    engine::Task<> grant = cell.RewardAction(RewardType::Boost_Fan, 2, "", [&] { recorded = true; });
    Step(10);
    // Only the picture is lost with the cell. The grant goes on without it, credits both fans and
    // then runs the callback.
    engine::Destroy(cell.GetGameObject());
    ASSERT_TRUE(StepUntil([&] { return grant.IsDone(); }));
    EXPECT_EQ(Boosts(BoostType::Fan), before + 2);
    EXPECT_TRUE(recorded) << "the claim's record of the grant goes with it";
}

TEST_F(RewardGranting, AGrantWhoseServiceIsGoneLeavesTheClaimRecordUntouched) {
    RewardItemBase& cell = MakeCell();
    bool recorded = false;
    engine::Task<> grant = cell.RewardAction(RewardType::Boost_Fan, 2, "", [&] { recorded = true; });
    Step(10);
    // Here the receiver goes instead of the cell. The task still completes, so a claim waiting on
    // it is not held up, but the callback must stay silent: a reward that was not credited may not
    // be recorded as given.
    engine::Destroy(BoostManager::Instance()->GetGameObject());
    ASSERT_TRUE(StepUntil([&] { return grant.IsDone(); }));
    EXPECT_FALSE(recorded);
}

TEST_F(RewardGranting, DoubleCrownTimeCarriesOverAndExpiresLazily) {
    RewardManager::AddFreeX2Crown(600);
    clock.AdvanceWall(100);
    // Of the first 600 seconds 500 are left after 100, and adding 600 makes 1100. The sum is
    // stored with a new time stamp, since counting it from the old one would take the 100 seconds
    // off twice.
    RewardManager::AddFreeX2Crown(600);
    EXPECT_EQ(RewardManager::GetCurrentFreeTimeX2Crown(), 1100);
    EXPECT_EQ(RewardManager::UnixTimeAddFree(), TGlobal::GetUnixTime()) << "counted from the second stamp";
    clock.AdvanceWall(1100);
    // This read does the clearing: it finds the time used up and writes zero to both the stored
    // seconds and the stamp. The order matters, as the two checks below look at what it left
    // behind. The default of -1 tells a stored 0 from a missing key.
    EXPECT_EQ(RewardManager::GetCurrentFreeTimeX2Crown(), 0);
    EXPECT_EQ(engine::Prefs::GetInt(RewardManager::kFreeTimeKey, -1), 0);
    EXPECT_EQ(RewardManager::UnixTimeAddFree(), 0);
}

TEST_F(RewardGranting, RewardIconsResolveOnlyFromRewardTypeNames) {
    // Letter case is ignored on input, but the address carries the spelling of the type's own
    // name.
    EXPECT_EQ(RewardManager::RewardIconAddress("boost_megaclock"),
              "Assets/ZorvResources/RewardItem/Thumb/Boost_MegaClock.png");
    // An unknown name, a path, a file name and an empty string all throw, so text from reward data
    // cannot build an address outside the icons.
    for (const char* bad : {"Diamond", "../Gold", "Gold.png", ""})
        EXPECT_THROW(RewardManager::RewardIconAddress(bad), std::invalid_argument) << bad;

    auto icon = RewardManager::GetRewardIconByName("X2_Crown");
    ASSERT_TRUE(StepUntil([&] { return icon.IsDone(); }));
    EXPECT_TRUE(icon.Result());
    // The task version does not throw at the call; the same exception comes out when its result is
    // read.
    auto refused = RewardManager::GetRewardIconByName("../../Levels/x");
    EXPECT_THROW(refused.Result(), std::invalid_argument);
}

}  // namespace
