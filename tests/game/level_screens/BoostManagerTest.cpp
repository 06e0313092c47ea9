// The booster table in use, the counts and the saved per-booster state: free first use, the unlock
// announcement and timed free use against the device clock.
#include "../foundation/FoundationFixture.h"
#include "engine/scene/GameObject.h"
#include "game/foundation/Configs.h"
#include "game/foundation/TGlobal.h"
#include "game/level_screens/BoostManager.h"

namespace {

// Each test gets a fresh manager on a live object, created after Start so the foundation is up
// first, and one Step runs before the test body. Tests that assign boostData replace the table the
// manager holds. The others read the entries it has after that step.
class BoostManagerTest : public foundation_test::FoundationFixture {
  protected:
    void SetUp() override {
        Start();
        manager = &engine::GameObject::Create("BoostManager").AddComponent<BoostManager>();
        Step();
    }
    // Only the name, unlock level and default count are set. The price and the texts keep their
    // defaults, which is enough for the count and unlock rules.
    BoostInfo Entry(const char* name, int unlock, int count) {
        BoostInfo b;
        b.boost_name = name;
        b.level_unlock = unlock;
        b.default_number = count;
        return b;
    }
    BoostManager* manager = nullptr;
};

}  // namespace

TEST_F(BoostManagerTest, CountFollowsTheTableUntilItsFirstChangeAndHasNoLowerBound) {
    manager->boostData.boost = {Entry("Magnet", 3, 2), Entry("Fan", 7, 5)};
    // Fan stands in both lists with different counts, 5 and 9, so the amount read below shows
    // which list is used.
    manager->boostData.mega_boost = {Entry("Fan", 7, 9), Entry("Airplane", 11, 1)};
    EXPECT_EQ(manager->GetBoostAmount(BoostType::Magnet), 2);
    EXPECT_EQ(manager->GetBoostAmount(BoostType::Fan), 9) << "a level-start entry wins";
    EXPECT_EQ(manager->GetBoostAmount(BoostType::Freeze), 0) << "no entry";
    EXPECT_FALSE(engine::Prefs::HasKey("BOOST_COUNT_Magnet")) << "reading never stores the default";

    std::vector<BoostType> changed;
    auto handle = manager->OnChangeCount.Add([&](BoostType t) { changed.push_back(t); });
    // Freeze has no entry, so its count starts from 0 and 3 is stored.
    manager->AddBoost(BoostType::Freeze, 3);
    // The first change starts from the table's default: 2 - 1 = 1, then 1 - 4 = -3. Starting from
    // 0 would give -5.
    manager->AddBoost(BoostType::Magnet, -1);
    manager->AddBoost(BoostType::Magnet, -4);
    EXPECT_EQ(engine::Prefs::GetInt("BOOST_COUNT_Freeze"), 3);
    EXPECT_EQ(manager->GetBoostAmount(BoostType::Magnet), -3);
    EXPECT_EQ(changed, (std::vector<BoostType>{BoostType::Freeze, BoostType::Magnet, BoostType::Magnet}));
    // The handler refers to the local vector, while the manager belongs to the fixture and
    // outlives it, so the handler is removed before the test ends.
    manager->OnChangeCount.Remove(handle);

    RestartPrefs();
    EXPECT_EQ(manager->GetBoostAmount(BoostType::Magnet), -3) << "counts survive a restart";
}

TEST_F(BoostManagerTest, EachUnlockIsAnnouncedOnceInTableOrder) {
    manager->boostData.boost = {Entry("Magnet", 3, 2), Entry("Undo", 5, 2)};
    manager->boostData.mega_boost = {Entry("Airplane", 5, 1), Entry("MegaClock", 13, 1)};
    // Two entries unlock at level 5. Each call returns one that is not yet active and marks it,
    // going through boost before mega_boost, so the third call finds nothing.
    const BoostInfo* first = manager->GetBoostAndActiveAtLevel(5);
    const BoostInfo* second = manager->GetBoostAndActiveAtLevel(5);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->boost_name, "Undo");
    EXPECT_EQ(second->boost_name, "Airplane");
    EXPECT_EQ(manager->GetBoostAndActiveAtLevel(5), nullptr);
    // The level must match exactly: Magnet unlocks at 3, yet asking for 4 does not return it.
    EXPECT_EQ(manager->GetBoostAndActiveAtLevel(4), nullptr);
    EXPECT_TRUE(engine::Prefs::HasKey("is_activeUndo"));
    EXPECT_FALSE(manager->GetBoost(BoostType::Magnet)->is_active());
}

TEST_F(BoostManagerTest, TimedFreeUseRunsOutAndANewGrantExtendsIt) {
    const BoostInfo& bomb = *manager->GetBoost(BoostType::Airplane);
    EXPECT_EQ(bomb.GetCurrentFreeTime(), 0);
    EXPECT_TRUE(engine::Prefs::HasKey("FreeTimeAirplane")) << "a first read writes 0 to both keys";
    // The fallback of -1 tells a stored 0 from a missing key.
    EXPECT_EQ(engine::Prefs::GetInt64("UnixTimeAddFreeAirplane", -1), 0);

    const std::int64_t t = TGlobal::GetUnixTime();
    bomb.AddFreeTime(60);
    EXPECT_EQ(bomb.GetCurrentFreeTime(), 60);
    clock.AdvanceWall(45);
    EXPECT_EQ(bomb.GetCurrentFreeTime(), 15);
    // The second grant comes with 15 s left, so 15 + 60 = 75 is stored and the stamp moves to the
    // present, t + 45. Keeping the old stamp would take the 45 used seconds off twice.
    bomb.AddFreeTime(60);
    EXPECT_EQ(engine::Prefs::GetInt("FreeTimeAirplane"), 75);
    EXPECT_EQ(engine::Prefs::GetInt64("UnixTimeAddFreeAirplane"), t + 45);
    // Exactly 75 s later nothing is left, and the read that finds this also resets both keys to 0.
    clock.AdvanceWall(75);
    EXPECT_EQ(bomb.GetCurrentFreeTime(), 0);
    EXPECT_EQ(engine::Prefs::GetInt("FreeTimeAirplane", -1), 0);
    EXPECT_EQ(engine::Prefs::GetInt64("UnixTimeAddFreeAirplane", -1), 0);
}

TEST_F(BoostManagerTest, AStampTooFarAheadOfTheClockVoidsTheGrant) {
    const BoostInfo& clockBoost = *manager->GetBoost(BoostType::MegaClock);
    const std::int64_t now = TGlobal::GetUnixTime();
    struct Case {
        std::int64_t ahead;
        int left;
    };
    // Time left is the grant minus the time since the stamp. A stamp 7200 s ahead gives 60 + 7200
    // = 7260 and is still accepted, while one second more gives 0.
    for (Case c : {Case{7200, 60 + 7200}, Case{7201, 0}}) {
        engine::Prefs::SetInt("FreeTimeMegaClock", 60);
        engine::Prefs::SetInt64("UnixTimeAddFreeMegaClock", now + c.ahead);
        EXPECT_EQ(clockBoost.GetCurrentFreeTime(), c.left) << c.ahead << " s ahead";
    }
    // The voided grant is cleared in storage too, so it cannot come back once the clock catches up
    // with the stamp.
    EXPECT_EQ(engine::Prefs::GetInt("FreeTimeMegaClock", -1), 0);
}

TEST_F(BoostManagerTest, FreeFirstUseIsAPresenceKeyPerBooster) {
    const BoostInfo& undo = *manager->GetBoost(BoostType::Undo);
    EXPECT_FALSE(undo.IsUsedFree());
    undo.SetIsUsedFree(true);
    EXPECT_EQ(engine::Prefs::GetInt("IsUsedFreeUndo"), 1);
    EXPECT_FALSE(manager->GetBoost(BoostType::Fan)->IsUsedFree());
    // Clearing removes the key instead of storing 0, as its presence alone marks the free use as
    // spent.
    undo.SetIsUsedFree(false);
    EXPECT_FALSE(engine::Prefs::HasKey("IsUsedFreeUndo"));
    EXPECT_EQ(undo.rewardType(), RewardType::Boost_Undo);

    // Rocket names no booster type, so the per-booster reads throw instead of using a key for an
    // unknown name.
    BoostInfo stray = Entry("Rocket", 1, 1);
    EXPECT_THROW(stray.IsUsedFree(), std::invalid_argument);
    EXPECT_THROW(stray.GetCurrentFreeTime(), std::invalid_argument);
}

TEST(BuiltInBoostTable, HoldsAllSixWithTextsInEveryLanguageAndPassesTheRemoteChecks) {
    const BoostData table = BoostManager::BuiltInTable();
    EXPECT_EQ(table.boost.size() + table.mega_boost.size(), 6u);
    for (const auto* list : {&table.boost, &table.mega_boost})
        for (const BoostInfo& b : *list) {
            EXPECT_NO_THROW(b.boostType()) << b.boost_name;
            EXPECT_GT(b.level_unlock, 0);
            EXPECT_GT(b.price, 0);
            const ZqLanguage& t = b.language_description;
            // The languages are listed by hand, so one added to ZqLanguage is checked only once it
            // is added here as well.
            for (const std::string* text : {&t.zh, &t.pt, &t.fr, &t.es, &t.vi, &t.en, &t.ar, &t.id, &t.th})
                EXPECT_FALSE(text->empty()) << b.boost_name;
        }
    // The table is written to JSON and read back through ParseChecked, so a change to an entry
    // must also keep within the limits set there.
    EXPECT_TRUE(BoostData::ParseChecked(nlohmann::json(table).dump()).has_value());
}
