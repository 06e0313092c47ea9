// Entering a level from the home scene through the real app: the splash covers the level's set-up and
// play starts as it uncovers the laid-out board; a level that cannot load ends at once with the load-failure
// notice, spends no life, and its close goes home behind the splash.
#include <gtest/gtest.h>

#include <fstream>

#include "StartupHarness.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "game/economy/LifeManager.h"
#include "game/foundation/ZorvManager.h"
#include "game/gameplay/GameFlags.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/MatchObject.h"
#include "game/home/MenuController.h"
#include "game/level_screens/UIGameManager.h"

namespace {

using startup_test::FreshDir;
using startup_test::StartupHarness;

// Takes the first button of that name in the current scenes and does not ask whether it is active.
// Null when there is none, so the callers assert before they tap.
engine::Button* FindButton(const std::string& name) {
    for (engine::Button* b : engine::SceneManager::Current()->FindObjectsOfType<engine::Button>())
        if (b->GetGameObject().GetName() == name) return b;
    return nullptr;
}

// Holds the player's data and, when a test needs damaged content, a private copy of the assets.
// Both folders go away with the fixture.
class LevelEntryTest : public ::testing::Test {
  protected:
    LevelEntryTest() : dataDir(FreshDir("level-entry")) {}
    ~LevelEntryTest() override {
        // The overloads with an error code do not throw, so a folder that cannot be removed does
        // not end the test program from inside a destructor.
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
        if (!assetsDir.empty()) std::filesystem::remove_all(assetsDir, ec);
    }

    // The shipped content with level 1's second goal naming an object type that has no template.
    std::string AssetsWithBrokenLevelOne() {
        assetsDir = FreshDir("assets");
        // The whole asset tree is copied and the copy is edited, so the shipped level in the
        // source tree stays as it is for the other tests.
        std::filesystem::copy(std::filesystem::path(ZORV_SOURCE_DIR) / "assets", assetsDir,
                              std::filesystem::copy_options::recursive);
        const auto level = assetsDir / "ZorvResources/Levels/Normal/Level 1.asset";
        std::ifstream in(level);
        nlohmann::json record = nlohmann::json::parse(in);
        // Goals are indexed from zero, so this is the second one. The first still has its
        // template, which means that the level has real objects when the load fails and the
        // clean-up has something to hide.
        record["targetObject"][1]["icon"] = "no_such_object";
        std::ofstream(level) << record.dump(2);
        return assetsDir.string();
    }

    void GoToMenu(StartupHarness& h) {
        // Ends with the home flow finished, which the callers need: a tap on Play before that is
        // not taken. An assertion that fails in here returns just from this helper.
        h.Enter();
        ASSERT_TRUE(h.StepUntil([&] { return h.AtMenu(); }, 400));
        // The loading screen goes at once; the splash was never up.
        EXPECT_FALSE(ZorvManager::Instance->IsSplashActive());
        // Play is taken once the home flow has run.
        ASSERT_TRUE(h.StepUntil(
            [] { return MenuController::Instance() && MenuController::Instance()->CanPlayGame; }, 120));
    }

    std::filesystem::path dataDir;
    std::filesystem::path assetsDir;
};

TEST_F(LevelEntryTest, PlayOpensTheLevelBehindTheSplashAndStartsAsItUncovers) {
    StartupHarness h(dataDir);
    GoToMenu(h);
    engine::Button* play = FindButton("btnPlay");
    ASSERT_NE(play, nullptr);
    h.TapUi(*play);
    // Checked with no further waiting, so the splash must be up by the time the tap has been
    // handled and the change of scene stays hidden.
    ASSERT_TRUE(ZorvManager::Instance->IsSplashActive());

    // The checks from here follow one order: the level is built, play starts, the splash goes.
    // Each wait stops at its own stage, and the flags read after it show that the next stage has
    // not come yet.
    ASSERT_TRUE(
        h.StepUntil([] { return GameManager::instance && GameManager::instance->IsLevelBuilt(); }, 300));
    EXPECT_EQ(h.ActiveScene(), "GamePlay");
    EXPECT_TRUE(ZorvManager::Instance->IsSplashActive()) << "the laid-out level is still covered";
    EXPECT_FALSE(GameManager::instance->IsPlayStarted());

    // Play and the end of the splash are separate moments. Code that needs an uncovered board has
    // to wait for both.
    ASSERT_TRUE(h.StepUntil([] { return GameManager::instance->IsPlayStarted(); }, 120));
    EXPECT_TRUE(ZorvManager::Instance->IsSplashActive())
        << "play starts as the logo goes, before the fade ends";
    EXPECT_TRUE(h.StepUntil([] { return !ZorvManager::Instance->IsSplashActive(); }, 60));
    EXPECT_FALSE(Configs::CurrentGamePlayId.empty());
}

TEST_F(LevelEntryTest, LevelThatCannotLoadShowsTheNoticeStopsAndGoesHomeOnItsClose) {
    // One case loads a level record that names an unknown object, the other asks for an index that
    // has no record at all. Both have to end in the same notice.
    struct Case {
        const char* what;
        bool brokenTemplate;
        int levelIndex;
    };
    for (const Case& c :
         {Case{"an object type without a template", true, 0}, Case{"no level record", false, 250}}) {
        SCOPED_TRACE(c.what);
        // An empty string for the assets leaves the harness on the normal content. The damaged
        // copy is made just for the case that needs it.
        StartupHarness h(dataDir, {}, {}, c.brokenTemplate ? AssetsWithBrokenLevelOne() : std::string());
        GoToMenu(h);
        // Set after the home screen is up, so home opens normally and the failure belongs to the
        // level alone.
        Configs::LevelIndex = c.levelIndex;
        // Read before the level is requested, so that a life taken at any point between the
        // request and the notice would show in the comparison.
        const int lives = LifeManager::Instance->currentEnergy;
        // The scene is requested directly and not through the Play button, which keeps the
        // pre-level steps out of the case. Forget lets go of the returned task, and the harness
        // moves it on frame by frame.
        ZorvManager::Instance->LoadSceneSplash("GamePlay").Forget();

        ShopPopupNoti& notice = *ZorvManager::Instance->shopPopupNoti;
        ASSERT_TRUE(h.StepUntil([&] { return notice.GetGameObject().IsActiveSelf(); }, 400));
        EXPECT_TRUE(h.StepUntil([] { return !ZorvManager::Instance->IsSplashActive(); }, 60))
            << "the splash uncovers the notice";
        EXPECT_TRUE(notice.GetGameObject().IsActiveSelf());
        EXPECT_EQ(notice.txtTitle->GetText(), "Error");
        EXPECT_EQ(notice.txtContent->GetText(), "This level could not be loaded. Please try again later.");
        EXPECT_TRUE(GameFlags::isEndGame);
        // Objects that were created before the load failed must be hidden. With no level record
        // the list may be empty and the loop then checks nothing, so the damaged level is asked
        // below to have at least one object.
        for (const auto& m : GameManager::instance->matchObjects) {
            ASSERT_TRUE(m);
            EXPECT_FALSE(m->GetGameObject().IsActiveSelf()) << "nothing hangs on the board";
        }
        if (c.brokenTemplate) {
            EXPECT_FALSE(GameManager::instance->matchObjects.empty());
        }
        ASSERT_TRUE(UIGameManager::instance);
        // The countdown is sampled and then given 180 frames, long enough for a running one to
        // drop, so an equal value means that it stands.
        const int second = UIGameManager::instance->currentSecond;
        h.Step(180);
        EXPECT_EQ(UIGameManager::instance->currentSecond, second) << "countdown stopped";
        EXPECT_EQ(LifeManager::Instance->currentEnergy, lives) << "no life spent";

        // The close button is looked up after the notice has opened, and its tap has to start the
        // way home without any other input.
        engine::Button* close = FindButton("btnClose");
        ASSERT_NE(close, nullptr);
        h.TapUi(*close);
        EXPECT_TRUE(h.StepUntil(
            [&] { return h.ActiveScene() == "Menu" && !ZorvManager::Instance->IsSplashActive(); }, 300));
        // The index is global and outlives the harness, so it goes back to the first level before
        // the next case boots its own app.
        Configs::LevelIndex = 0;
    }
}

}  // namespace
