// The way a player enters the game, through the real app booted headless from "Loading": every start-up
// step in order and the home scene reached; services that never answer and remote data that is garbage
// still reach it within the caps with the built-in values; first and later starts; a broken settings file.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <utility>
#include <vector>

#include "StartupHarness.h"
#include "engine/core/Clock.h"
#include "engine/l10n/Localization.h"
#include "engine/prefs/Prefs.h"
#include "engine/task/MainThread.h"
#include "engine/ui/Graphic.h"
#include "game/foundation/DataController.h"
#include "game/foundation/LanguageLoader.h"
#include "game/foundation/LocalDataManager.h"
#include "game/foundation/ZorvManager.h"
#include "game/level_screens/BoostManager.h"
#include "game/services/IronSourceController.h"

namespace {

using startup_test::FreshDir;
using startup_test::StartupHarness;

// Frames to the home scene: 3 s of fill, the scene load and the arrival, with room to spare.
constexpr int kMenuFrames = 400;
// With both 10 s caps spent: 600 frames for consent, then the locale and the load.
constexpr int kCappedMenuFrames = 900;

// Each test works in a fresh directory that plays the part of the player's device. Apps booted one
// after another on the same dataDir therefore count as a first start and later starts, while two
// tests share no saved files.
class StartupTest : public ::testing::Test {
  protected:
    StartupTest() : dataDir(FreshDir("startup")) {}
    ~StartupTest() override {
        // The error_code overload reports a failed removal through ec. The throwing one would end
        // the whole test run if it threw here, since a destructor must not let an exception out.
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
    }
    std::filesystem::path dataDir;
};

// The values of boost_data and star_chest are strings that hold JSON of their own, hence the
// escaped quotes. There is no level_chest on purpose of the check below: that chest has to come
// from the built-in table while the star chest comes from here.
const char* kRemote = R"({
  "default_coin": 321,
  "boost_data": "{\"boost\":[{\"boost_name\":\"Magnet\",\"level_unlock\":2,\"default_number\":7}],\"mega_boost\":[{\"boost_name\":\"Airplane\"},{\"boost_name\":\"MegaClock\"}]}",
  "star_chest": "{\"rewardThresholdNode\":[{\"id\":0,\"requiredThreshold\":9,\"rewardItemData\":[{\"icon\":\"Gold\",\"count\":99}]}]}"
})";

// Three start-up steps are wrapped so that each notes its turn in order and then runs the step it
// replaced. The start-up itself stays real; the test adds the record and decides when consent is
// answered.
TEST_F(StartupTest, ReachesMenuAfterEveryStepInOrder) {
    // The consent answer is held on the main thread until the remote values are in: both come from worker
    // threads, and on a loaded machine a timed answer could overtake the fetch.
    StartupHarness h(dataDir, {}, kRemote);
    h.pause = std::chrono::milliseconds(3);
    h.Enter();
    std::vector<std::string> order;
    int consentAsks = 0;
    bool remoteBeforeConsent = false;
    // Set by a posted main-thread task and taken by the stepping predicate, so both sides run on
    // the main thread and no lock is needed. Empty means that no answer is waiting.
    std::function<void()> heldAnswer;
    // The step is copied before it is replaced. Calling it through LoadingController::steps inside
    // the wrapper would call the wrapper again without end.
    auto gather = LoadingController::steps.gatherConsent;
    LoadingController::steps.gatherConsent = [&, gather](std::function<void(const std::string&)> done) {
        ++consentAsks;
        order.push_back("consent");
        gather([&, done](const std::string& error) {
            engine::MainThread::Post([&, done, error] {
                heldAnswer = [&, done, error] {
                    // Sampled before done runs, because done lets the start-up go on and a value
                    // read later would no longer describe the moment of the answer.
                    remoteBeforeConsent = FirebaseController::isRemoteConfigConfigured;
                    done(error);
                };
            });
        });
    };
    auto iap = LoadingController::steps.initIap;
    LoadingController::steps.initIap = [&, iap] {
        // The entry records the consent flag as it stands when the store step runs, so a store
        // started too early shows up as "store" and fails the comparison of the whole list.
        order.push_back(Configs::isCMPDone ? "store after consent" : "store");
        iap();
    };
    auto ads = LoadingController::steps.initIronSource;
    LoadingController::steps.initIronSource = [&, ads] {
        order.push_back("adverts");
        ads();
    };

    auto releaseConsentOnceRemoteIsIn = [&] {
        // The exchange empties heldAnswer before the call. The predicate runs again on later
        // frames, and without this the same answer would be given repeatedly.
        if (heldAnswer && FirebaseController::isRemoteConfigConfigured) std::exchange(heldAnswer, nullptr)();
        return h.AtMenu();
    };
    ASSERT_TRUE(h.StepUntil(releaseConsentOnceRemoteIsIn, kMenuFrames)) << "at " << h.ActiveScene();
    // At 60 frames a second, 3 s of fill is 180 frames. The upper bound below is the 10 s consent
    // cap, 600 frames, so a run between the two was not waiting for the cap.
    EXPECT_GE(h.frames, 180) << "the fill's three seconds are a floor";
    EXPECT_LT(h.frames, 600) << "consent answered before its cap";
    EXPECT_EQ(consentAsks, 1);
    // Comparing the full list checks the number of calls as well as their order: a second advert
    // start would add a fourth entry.
    EXPECT_EQ(order, (std::vector<std::string>{"consent", "store after consent", "adverts"}));
    EXPECT_TRUE(remoteBeforeConsent);

    EXPECT_TRUE(FirebaseController::isRemoteConfigConfigured);
    EXPECT_EQ(Configs::default_coin, 321);
    ASSERT_NE(BoostManager::Instance(), nullptr);
    ASSERT_NE(BoostManager::Instance()->GetBoost(BoostType::Magnet), nullptr);
    EXPECT_EQ(BoostManager::Instance()->GetBoost(BoostType::Magnet)->default_number, 7);
    const DataController& data = *DataController::Instance;
    // The size is asserted before the first node is read, as an empty list would make the index on
    // the next line invalid.
    ASSERT_EQ(data.rewardThresholdStarChest.rewardThresholdNode.size(), 1u);
    EXPECT_EQ(data.rewardThresholdStarChest.rewardThresholdNode[0].requiredThreshold, 9);
    EXPECT_FALSE(data.rewardThresholdLevelChest.rewardThresholdNode.empty()) << "the built-in level chest";

    EXPECT_TRUE(LanguageLoader::Instance->isLocaleLoaded);
    EXPECT_EQ(engine::Localization::Current()->SelectedLocale()->code, Configs::CurrentLanguage.Get());
    ASSERT_NE(ZorvManager::Instance.Get(), nullptr);
    EXPECT_FALSE(ZorvManager::Instance->IsSplashActive());
    // The services above the foundation are hooked in: the banner hide of the change to "Menu" and the
    // retention events.
    EXPECT_TRUE(ZorvManager::hideBanner);
    EXPECT_TRUE(DatetimeController::sendDayRetention);
    // The advert fallback buttons wait hidden, lips included.
    ASSERT_NE(IronSourceController::instance.Get(), nullptr);
    EXPECT_TRUE(
        IronSourceController::instance->GetGameObject().GetComponentsInChildren<engine::Graphic>().empty());
}

// Consent never calls back and the remote values would take 100000 s, so reaching the home scene
// at all proves that the start-up gives up waiting. The limit of 900 frames is 15 s, less than the
// 20 s that two caps run one after the other would need.
TEST_F(StartupTest, ServicesThatNeverAnswerCostAtMostTheirCapsAndLeaveTheBuiltInValues) {
    StartupHarness h(dataDir, {{"consent", {{"outcome", "never answers"}}},
                               {"remoteConfig", {{"latencySeconds", 100000.0}}}});
    h.Enter();
    ASSERT_TRUE(h.StepUntil([&] { return h.AtMenu(); }, kCappedMenuFrames)) << "at " << h.ActiveScene();
    EXPECT_GE(h.frames, 600) << "consent had its 10 s";
    // The flag means that the wait for consent is over, not that an answer came: here it is set
    // although the service stayed silent.
    EXPECT_TRUE(Configs::isCMPDone);
    EXPECT_FALSE(FirebaseController::isRemoteConfigConfigured);
    // An empty optional says that no remote boost table was taken over, and the boost manager then
    // has as many boosts as its built-in table.
    EXPECT_FALSE(DataController::Instance->boost.has_value());
    EXPECT_EQ(BoostManager::Instance()->boostData.boost.size(), BoostManager::BuiltInTable().boost.size());
}

// Covers damage at two depths: a readable document whose single values are broken, and a document
// that is not JSON at all.
TEST_F(StartupTest, GarbageRemoteDataLeavesTheBuiltInValuesInForce) {
    const char* garbage =
        R"({"boost_data": "{oops", "star_chest": "[", "level_chest": "7", "max_life": "lots"})";
    for (const char* document : {garbage, "this is not json"}) {
        SCOPED_TRACE(document);
        // Built inside the loop, so the first app is gone before the second starts. Both use the
        // same directory, which makes the second pass a later start.
        StartupHarness h(dataDir, {}, document);
        h.Enter();
        ASSERT_TRUE(h.StepUntil([&] { return h.AtMenu(); }, kMenuFrames));
        EXPECT_EQ(Configs::maxLife, 5);
        EXPECT_FALSE(DataController::Instance->boost.has_value());
        EXPECT_EQ(DataController::Instance->rewardThresholdStarChest.rewardThresholdNode.size(),
                  LocalDataManager::BuiltInStarChest().rewardThresholdNode.size());
        EXPECT_EQ(DataController::Instance->rewardThresholdLevelChest.rewardThresholdNode.size(),
                  LocalDataManager::BuiltInLevelChest().rewardThresholdNode.size());
    }
}

TEST_F(StartupTest, FirstStartWritesItsKeysOnceAndANewDayRefillsTheFreeLivesOnce) {
    std::int64_t firstJoin = 0;
    std::int64_t wall = 0;
    // Boots the app once, advance seconds after the previous boot, and runs check while it is
    // still alive. The harness dies on return, so the next call starts from what was saved. A
    // failed ASSERT leaves this lambda, not the test.
    auto boot = [&](std::int64_t advance, auto check) {
        StartupHarness h(dataDir);
        auto& clock = dynamic_cast<engine::ManualClock&>(h.game->Loop().GetClock());
        // The first boot takes the clock's own time as the base. Later boots add to it: 0, 60,
        // 86460 and finally -86340 seconds from the first start.
        if (wall == 0) wall = clock.UtcEpochSeconds();
        wall += advance;
        // The date has to be set before Enter, since the start-up compares it with the saved one.
        clock.SetUtc(wall);
        h.Enter();
        ASSERT_TRUE(h.StepUntil([&] { return h.AtMenu(); }, kMenuFrames));
        check();
    };
    boot(0, [&] {
        EXPECT_TRUE(engine::Prefs::HasKey("firstTime"));
        firstJoin = engine::Prefs::GetInt64("FIRST_TIME_JOIN_GAME");
        EXPECT_NE(firstJoin, 0);
        EXPECT_EQ(Configs::CurrentFreeLive, 4);
        // Spends lives so that the next boot can tell a kept value, 1, from a refill, 4. The third
        // boot leaves 2 for the same reason.
        Configs::CurrentFreeLive = 1;
    });
    boot(60, [&] {
        EXPECT_EQ(engine::Prefs::GetInt64("FIRST_TIME_JOIN_GAME"), firstJoin) << "written once";
        EXPECT_EQ(Configs::CurrentFreeLive, 1) << "same day";
    });
    boot(86400, [&] {
        EXPECT_EQ(Configs::CurrentFreeLive, 4) << "the next day refills";
        EXPECT_EQ(engine::Prefs::GetInt("key_retention1"), 1);
        Configs::CurrentFreeLive = 2;
    });
    boot(-2 * 86400, [&] { EXPECT_EQ(Configs::CurrentFreeLive, 2) << "a clock moved back is no new day"; });
    std::ifstream social(dataDir / "social.jsonl");
    std::string all((std::istreambuf_iterator<char>(social)), {});
    std::size_t count = 0;
    // The search resumes one character past each hit, so an entry is not counted twice. A missing
    // file reads as an empty text and gives 0, which fails the check too.
    for (std::size_t at = all.find("d1_retention"); at != std::string::npos;
         at = all.find("d1_retention", at + 1))
        ++count;
    EXPECT_EQ(count, 1u) << "each retention event goes out once";
}

TEST_F(StartupTest, CorruptSettingsFileStillReachesTheHomeScene) {
    {
        // The first run has its own block, so it is closed and its progress saved before the
        // settings file is broken.
        StartupHarness h(dataDir);
        h.Enter();
        ASSERT_TRUE(h.StepUntil([&] { return h.AtMenu(); }, kMenuFrames));
        Configs::LevelIndex = 6;
    }
    // The temporary stream closes at the end of the statement, so the broken text is on disk
    // before the app below reads it.
    std::ofstream(dataDir / "services.json") << "{\"consent\": [oops";
    app::AppOptions o;
    o.headless = true;
    o.fixedDt = 1.0 / 60.0;
    o.dataDir = dataDir.string();
    startup_test::ResetRunState();
    engine::Log::SetQuiet(true);
    {
        app::App game(o);
        game.EnterFirstScene();
        // Home counts as reached when "Menu" is active and the loading controller is gone. The
        // frame limit ends the loop otherwise, which is why the scene is checked again afterwards.
        for (int i = 0; i < kCappedMenuFrames &&
                        !(game.Scenes().GetActiveScene().GetName() == "Menu" && !LoadingController::instance);
             ++i) {
            game.RunFrames(1);
            // Simulated frames can run faster than real time, so a short real pause leaves worker
            // threads a chance to deliver their results.
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        EXPECT_EQ(game.Scenes().GetActiveScene().GetName(), "Menu");
        EXPECT_EQ(Configs::LevelIndex, 6) << "the saved progress is kept";
    }
    // Runs after the block above has destroyed the app, and leaves the next test a clean state and
    // a log that speaks again.
    startup_test::ResetRunState();
    engine::Log::SetQuiet(false);
}

}  // namespace
