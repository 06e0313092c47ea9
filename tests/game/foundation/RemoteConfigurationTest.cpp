// Remote configuration and the start-up data built from it: the copy of the 25 keys over the scripted
// service (defaults, unreadable values, values that would divide by zero, worker-thread answers), and the
// booster table and chest tracks taken from remote JSON only when it holds.
#include <gtest/gtest.h>

#include <thread>

#include "FoundationFixture.h"
#include "ScriptedServices.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/GameObject.h"
#include "game/foundation/Configs.h"
#include "game/foundation/DataController.h"
#include "game/foundation/DatetimeController.h"
#include "game/foundation/FirebaseController.h"
#include "game/foundation/LocalDataManager.h"

namespace {

using engine::GameObject;
using platform::DependencyStatus;
using platform::FetchStatus;

// The tuning values a copy writes, put back after each test.
struct TuningSnapshot {
    // The member initialisers read the live Configs values as the fixture is constructed, before
    // SetUp or a copy can change them. A setting a test writes needs both a field here and a line
    // in Restore, or its value carries over into later tests.
    std::string appKey = Configs::ironsource_app_key;
    int ad = Configs::time_between_ad, coin = Configs::default_coin, life = Configs::maxLife,
        regen = Configs::lifeRegenInterval, inter = Configs::lv_show_inter,
        race = Configs::LevelRaceMaxProgress, road = Configs::LEVEL_UNLOCK_ROAD_MAP;
    float session = Configs::crownSessionDuration;
    bool broken = Configs::item_match_broken_2;
    // Can run more than once: the conversion test also calls it between cases, so a value taken in
    // one case can't satisfy or spoil the next.
    void Restore() const {
        Configs::ironsource_app_key = appKey;
        Configs::time_between_ad = ad;
        Configs::default_coin = coin;
        Configs::maxLife = life;
        Configs::lifeRegenInterval = regen;
        Configs::lv_show_inter = inter;
        Configs::LevelRaceMaxProgress = race;
        Configs::LEVEL_UNLOCK_ROAD_MAP = road;
        Configs::crownSessionDuration = session;
        Configs::item_match_broken_2 = broken;
    }
};

class RemoteConfigurationTest : public foundation_test::FoundationFixture {
  protected:
    void SetUp() override {
        Start();
        // These flags and the start date are static and outlive a test, so they are cleared here
        // as well as in TearDown, whatever ran before in the same process.
        FirebaseController::isFirebaseInitialized = false;
        FirebaseController::isRemoteConfigConfigured = false;
        DatetimeController::startDate.reset();
        // ScriptedServices keeps no pointer to its remote configuration, so it is fetched through
        // the interface. The pointer form of the cast gives null for another backend type instead
        // of throwing.
        remote = dynamic_cast<platform::ScriptedRemoteConfig*>(&services.services->GetRemoteConfig());
        firebase = &GameObject::Create("Firebase").AddComponent<FirebaseController>();
        data = &GameObject::Create("Data").AddComponent<DataController>();
        GameObject::Create("Local").AddComponent<LocalDataManager>();
    }
    void TearDown() override {
        tuning.Restore();
        FirebaseController::isFirebaseInitialized = false;
        FirebaseController::isRemoteConfigConfigured = false;
        DatetimeController::startDate.reset();
    }

    // The start as the loading sequence makes it, with the fetch answered and active values in place.
    void RunCopy(std::map<std::string, std::string, std::less<>> active,
                 FetchStatus fetch = FetchStatus::Success) {
        // The start goes in two stages, each with an answer and then a Step. The fetch can only be
        // answered once the Step after the dependency answer has let the controller ask for it. An
        // ASSERT that fails here leaves this helper but not the calling test.
        firebase->InitFireBase();
        ASSERT_TRUE(remote->AnswerDependencies(DependencyStatus::Available));
        Step();
        // Set before the fetch is answered, because the Step that follows runs the copy and reads
        // these values.
        remote->active = std::move(active);
        ASSERT_TRUE(remote->AnswerFetch(fetch));
        Step();
    }

    TuningSnapshot tuning;
    foundation_test::ScriptedServices services;
    // This and the two pointers below own nothing: the double belongs to the Services object
    // inside services, the components to their game objects.
    platform::ScriptedRemoteConfig* remote = nullptr;
    FirebaseController* firebase = nullptr;
    DataController* data = nullptr;
};

// A failed fetch still ends in a finished copy: with no active values, each key reads its
// registered default, and the configured flag is set so that waiting code can go on.
TEST_F(RemoteConfigurationTest, FailedFetchOnAFirstLaunchCopiesTheBuiltInDefaults) {
    const int coin = Configs::default_coin;
    RunCopy({}, FetchStatus::Failure);
    EXPECT_TRUE(FirebaseController::isFirebaseInitialized);
    EXPECT_TRUE(FirebaseController::isRemoteConfigConfigured);
    EXPECT_EQ(remote->activations, 0) << "nothing to activate after a failed fetch";
    EXPECT_EQ(Configs::default_coin, coin);
    EXPECT_FLOAT_EQ(Configs::crownSessionDuration, 21600.0f);
    EXPECT_EQ(firebase->crownSeason, "crown_blue;crown_green;crown_purple;crown_red");
    EXPECT_EQ(firebase->boostData, "");
    EXPECT_TRUE(engine::Prefs::HasKey("KeyDateInitialized")) << "the start date is set with the defaults";
}

// The copy follows its own key order, not the sorted order of the map, where lv_show_inter would
// come before max_life. It writes default_coin and session_duration, stops at "five", and never
// reaches lv_show_inter, so the 9 is not taken. What was already written stays; nothing is rolled
// back.
TEST_F(RemoteConfigurationTest, UnreadableValueStopsTheCopyThereLeavingLaterKeysBuiltIn) {
    const int maxLife = Configs::maxLife, inter = Configs::lv_show_inter;
    RunCopy({{"default_coin", "250"},
             {"session_duration", "3600"},
             {"max_life", "five"},
             {"lv_show_inter", "9"}});
    EXPECT_EQ(Configs::default_coin, 250);
    EXPECT_FLOAT_EQ(Configs::crownSessionDuration, 3600.0f);
    EXPECT_EQ(Configs::maxLife, maxLife);
    EXPECT_EQ(Configs::lv_show_inter, inter);
    // The flag stands for a complete copy, so one that stopped halfway leaves it false.
    EXPECT_FALSE(FirebaseController::isRemoteConfigConfigured);
}

TEST_F(RemoteConfigurationTest, ValuesAreConvertedAsTheirKeysSay) {
    struct Case {
        const char* key;
        const char* value;
        std::function<bool()> holds;
        // Whether the copy ran to its end: false for a value that can't be read, true for one that
        // was read but not accepted.
        bool configured;
    };
    const int regen = Configs::lifeRegenInterval, race = Configs::LevelRaceMaxProgress;
    // 4294967297 is 2^32 + 1, so keeping the low 32 bits leaves 1. "3600.5" is refused although
    // the setting is a float, because the value is read as a whole number. Booleans ignore letter
    // case, while "maybe" stops the copy and leaves the flag at its built-in true.
    const std::vector<Case> cases = {
        {"session_duration", "3600.5", [] { return Configs::crownSessionDuration == 21600.0f; }, false},
        {"time_between_ads_full", "4294967297", [] { return Configs::time_between_ad == 1; }, true},
        {"item_match_broken_2", "FALSE", [] { return !Configs::item_match_broken_2; }, true},
        {"item_match_broken_2", "maybe", [] { return Configs::item_match_broken_2; }, false},
        // A value that later divides keeps the built-in one and the copy goes on.
        {"life_regen_interval", "0", [regen] { return Configs::lifeRegenInterval == regen; }, true},
        {"level_race_max_progress", "-3", [race] { return Configs::LevelRaceMaxProgress == race; }, true},
        {"ironsource_app_key", "abc123def", [] { return Configs::ironsource_app_key == "abc123def"; }, true},
    };
    RunCopy({});  // registers the defaults
    for (const Case& c : cases) {
        // Without this, the "FALSE" case would leave item_match_broken_2 false and the "maybe"
        // case after it would fail.
        tuning.Restore();
        FirebaseController::isRemoteConfigConfigured = false;
        // Replaces the whole map, so the previous case's key falls back to its default.
        remote->active = {{c.key, c.value}};
        // Called directly, with no fetch and no Step, so the results can be checked on return.
        firebase->GetData();
        EXPECT_TRUE(c.holds()) << c.key << " = " << c.value;
        EXPECT_EQ(FirebaseController::isRemoteConfigConfigured, c.configured) << c.key << " = " << c.value;
    }
}

TEST_F(RemoteConfigurationTest, ServiceAnswersFromAnotherThreadReachStateOnlyOnTheMainLoop) {
    firebase->InitFireBase();
    // The join means the answer has been delivered in full before the check, so a flag still false
    // shows that it waits for the main loop and is not merely late.
    std::thread([&] { remote->AnswerDependencies(DependencyStatus::Available); }).join();
    EXPECT_FALSE(FirebaseController::isFirebaseInitialized);
    Step();
    EXPECT_TRUE(FirebaseController::isFirebaseInitialized);
    remote->active = {{"default_coin", "300"}};
    std::thread([&] { remote->AnswerFetch(FetchStatus::Success); }).join();
    EXPECT_FALSE(FirebaseController::isRemoteConfigConfigured);
    Step();
    EXPECT_TRUE(FirebaseController::isRemoteConfigConfigured);
    EXPECT_EQ(Configs::default_coin, 300);
}

TEST_F(RemoteConfigurationTest, UnavailableDependenciesLeaveEverythingOff) {
    firebase->InitFireBase();
    ASSERT_TRUE(remote->AnswerDependencies(DependencyStatus::Unavailable));
    // Several frames, to give a wrongly started fetch or copy time to show itself.
    Step(3);
    EXPECT_FALSE(FirebaseController::isFirebaseInitialized);
    EXPECT_EQ(remote->fetches, 0);
    EXPECT_FALSE(engine::Prefs::HasKey("KeyDateInitialized"));
}

TEST_F(RemoteConfigurationTest, WaitForTheCopyGivesUpAfterItsCap) {
    // Starts true so that the false expected at the end can only come from the wait itself.
    bool result = true;
    bool done = false;
    // The coroutine reaches result and done through this lambda object, so the object must live
    // until the coroutine ends. It is therefore named, and the test waits for done before
    // returning.
    auto wait = [&]() -> engine::Task<void> {
        result = co_await FirebaseController::WaitUntilConfigured(1.0);
        done = true;
    };
    wait().Forget();
    // The two step counts bracket the cap of 1.0: still waiting after 50 frames, finished within
    // 20 more.
    Step(50);
    EXPECT_FALSE(done);
    EXPECT_TRUE(StepUntil([&] { return done; }, 20));
    EXPECT_FALSE(result);
}

TEST_F(RemoteConfigurationTest, BoosterTableIsRemoteOnlyWhenItParsesAndNamesTheBoostersItNeeds) {
    const std::string good = R"({"boost":[{"boost_name":"Magnet","level_unlock":2,"default_number":5}],)"
                             R"("mega_boost":[{"boost_name":"Airplane"},{"boost_name":"MegaClock"}]})";
    struct Case {
        std::string json;
        bool remote;
    };
    // The refused row after the good one also shows that a table loaded earlier is dropped, not
    // kept. Naming Airplane twice doesn't make up for the missing MegaClock.
    const std::vector<Case> cases = {
        {"", false},
        {good, true},
        {"{not json", false},
        {R"({"boost":[{"boost_name":"Hammer"}],"mega_boost":[{"boost_name":"Airplane"},{"boost_name":"MegaClock"}]})",
         false},
        {R"({"boost":[],"mega_boost":[{"boost_name":"Airplane"},{"boost_name":"Airplane"}]})", false},
        {R"({"boost":[],"mega_boost":[{"boost_name":"MegaClock"}]})", false},
    };
    int ready = 0;
    auto handle = DataController::onBoostDataReady.Add([&] { ++ready; });
    for (const Case& c : cases) {
        firebase->boostData = c.json;
        data->InitBoostData();
        EXPECT_EQ(data->boost.has_value(), c.remote) << c.json;
    }
    // The event is raised once per call, for refused data too, so a listener also hears when the
    // built-in table is to be used.
    EXPECT_EQ(ready, static_cast<int>(cases.size()));
    // The event is static and the handler refers to the local counter, so it must be removed
    // before this test returns.
    DataController::onBoostDataReady.Remove(handle);
    firebase->boostData = good;
    data->InitBoostData();
    EXPECT_EQ(data->boost->boost.front().default_number, 5);
}

TEST_F(RemoteConfigurationTest, ChestTracksTakeRemoteJsonOnlyWhenEveryStepHolds) {
    firebase->starChestData =
        R"({"rewardThresholdNode":[{"id":0,"requiredThreshold":3,"rewardItemData":[{"icon":"gold","count":7}]}]})";
    firebase->levelChestData = "";
    // One call fills both tracks and judges each by itself: the star chest takes its JSON while
    // the empty level chest text gives the built-in track.
    data->InitRewardThreshold();
    ASSERT_EQ(data->rewardThresholdStarChest.rewardThresholdNode.size(), 1u);
    EXPECT_EQ(data->rewardThresholdStarChest.rewardThresholdNode[0].rewardItemData[0].icon, "Gold")
        << "a known type name comes in its canonical spelling";
    EXPECT_EQ(data->rewardThresholdLevelChest.rewardThresholdNode.size(),
              LocalDataManager::BuiltInLevelChest().rewardThresholdNode.size());

    // In turn: a threshold of 0 with no rewards, a reward type that isn't known, a negative count,
    // and broken JSON. One bad node is enough to refuse the whole track.
    for (
        const char* bad :
        {R"({"rewardThresholdNode":[{"requiredThreshold":0,"rewardItemData":[]}]})",
         R"({"rewardThresholdNode":[{"requiredThreshold":2,"rewardItemData":[{"icon":"Diamond","count":1}]}]})",
         R"({"rewardThresholdNode":[{"requiredThreshold":2,"rewardItemData":[{"icon":"Gold","count":-1}]}]})",
         "[1,2"}) {
        firebase->levelChestData = bad;
        data->InitRewardThreshold();
        EXPECT_EQ(data->rewardThresholdLevelChest.rewardThresholdNode[0].requiredThreshold,
                  LocalDataManager::BuiltInLevelChest().rewardThresholdNode[0].requiredThreshold)
            << bad;
    }
}

TEST_F(RemoteConfigurationTest, CrownTrackComesFromTheBuiltInTrackOfItsSeason) {
    data->InitCrownChallengeData(2);
    EXPECT_EQ(data->rewardThresholdCrownChallenge.rewardThresholdNode.size(),
              LocalDataManager::BuiltInCrownTracks()[2].rewardThresholdNode.size());
    // A season outside the tracks throws instead of falling back to another one, so callers must
    // pass an index in range.
    EXPECT_THROW(data->InitCrownChallengeData(4), std::out_of_range);
    EXPECT_THROW(data->InitCrownChallengeData(-1), std::out_of_range);
}

}  // namespace
