// A scripted first session against a hand-reviewed expected file: start and consent, level 1 won with four
// taps and one merge, a rewarded advert watched, an interstitial shown, a banner impression and the
// reminders switched off and on. Every line the game writes to the analytics, attribution, ad-revenue and
// notification logs must equal the expected one, event for event and parameter for parameter. Clock
// readings are left out ("time"; a notification's fire time becomes its delay), since the run starts at
// today's date. No key or token of the settings may appear in any file or log line of the run.
// ZORV_UPDATE_GOLDEN=1 rewrites the expected file instead of comparing; review its diff.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "../game/level_screens/PlayHarness.h"
#include "StartupHarness.h"
#include "engine/scene/SceneManager.h"
#include "game/foundation/TutorialData.h"
#include "game/foundation/ZorvManager.h"
#include "game/level_screens/PanelLevelComplete.h"
#include "game/level_screens/UIGameManager.h"
#include "game/services/IronSourceController.h"
#include "game/services/LogEventTracking.h"
#include "game/services/NotificationController.h"
#include "platform/services/ServiceSettings.h"
#include "tests/support/TempDir.h"

namespace {

const std::filesystem::path expectedFile =
    std::filesystem::path(ZORV_SOURCE_DIR) / "tests/app/golden/first_session.jsonl";

// Level 1 with one goal of three ducks and one apple beside them.
constexpr const char* levelOne =
    R"({"levelIndex": 0, "countdownTime": 65, "secTwoStar": 20, "secThreeStar": 50, "totalPlaneBox": 7,
        "targetObject": [{"icon": "rubber_duck", "count": 3, "IsQuestObject": false}],
        "trashObjects": [{"icon": "apple", "count": 1, "IsQuestObject": false}],
        "specialObjects": [], "rewardItems": []})";

// The shipped content with that level 1; removed with the object.
class Content {
  public:
    Content() {
        std::filesystem::copy(std::filesystem::path(ZORV_SOURCE_DIR) / "assets", dir.Path(),
                              std::filesystem::copy_options::recursive);
        std::ofstream(dir / "ZorvResources/Levels/Normal/Level 1.asset") << levelOne;
    }
    std::string Root() const { return dir.Path().string(); }

  private:
    engine::TempDir dir{"zorv-golden-assets"};
};

// The log's lines without clock readings, each prefixed by the log's name.
std::string Normalised(const std::filesystem::path& dataDir, const char* log) {
    std::ifstream in(dataDir / (std::string(log) + ".jsonl"));
    std::string out, line;
    while (std::getline(in, line)) {
        nlohmann::json j = nlohmann::json::parse(line);
        if (j.contains("fireAt") && j.contains("time")) {
            j["delaySeconds"] = j["fireAt"].get<std::int64_t>() - j["time"].get<std::int64_t>();
            j.erase("fireAt");
        }
        j.erase("time");
        out += std::string(log) + " " + j.dump() + "\n";
    }
    return out;
}

MatchObject* TappableOfType(const std::string& type) {
    for (MatchObject* m : play_test::PlayHarness::TappableObjects())
        if (m->type == type) return m;
    return nullptr;
}

TEST(GoldenPlayThrough, FirstSessionWritesExactlyTheReviewedLinesAndNoKeyOrToken) {
    Content content;
    const engine::TempDir dataDir("zorv-golden-data");
    const std::filesystem::path& data = dataDir.Path();
    const nlohmann::json settings = {
        {"ads",
         {{"initDelaySeconds", 0.0},
          {"impressionDelaySeconds", 0.0},
          {"interstitial", {{"loadDelaySeconds", 0.1}, {"countdownSeconds", 2.0}}},
          {"rewarded", {{"loadDelaySeconds", 0.1}, {"countdownSeconds", 2.0}}},
          {"banner", {{"loadDelaySeconds", 0.1}, {"refreshSeconds", 0}}}}},
        {"attribution", {{"attributionDelaySeconds", 1.0}}}};
    engine::LogCapture logged;
    {
        startup_test::StartupHarness h(data, settings, {}, content.Root());
        h.pause = std::chrono::microseconds(2000);  // the impression report's thread has time to answer
        TutorialData::IsFinishTutLevel1 = true;     // taps straight into the bar, no tutorial on the way
        const int lvShowInter = Configs::lv_show_inter;
        h.Enter();
        ASSERT_TRUE(h.StepUntil([&] { return h.AtMenu(); }, 900)) << "at " << h.ActiveScene();

        // The pre-level popup's Play: a new play id, the start event, the level scene.
        Configs::CurrentGamePlayId = "lv1_0g0ld3n0";
        LogEventTracking::TrackEvent_normal_start_match("", "");
        ZorvManager::Instance->LoadSceneSplash("GamePlay").Forget();
        ASSERT_TRUE(h.StepUntil(
            [] {
                GameManager* s = GameManager::instance.Get();
                if (!s || !s->IsPlayStarted()) return false;
                for (const auto& m : s->matchObjects)
                    if (m && m->rigidbody && !m->rigidbody->IsSleeping()) return false;
                return true;
            },
            1200));
        for (const char* type : {"rubber_duck", "apple", "rubber_duck", "rubber_duck"}) {
            MatchObject* m = TappableOfType(type);
            ASSERT_NE(m, nullptr) << "no " << type << " to tap";
            engine::Camera* camera = engine::Camera::Main();
            const engine::Vector3 screen = camera->WorldToScreenPoint(m->GetTransform().GetPosition());
            engine::Input::QueueTap({screen.x, screen.y});
            h.Step(30);
        }
        ASSERT_TRUE(h.StepUntil(
            [] { return UIGameManager::instance && UIGameManager::instance->GetShownEndGame().has_value(); },
            300));

        // The level-complete panel sends the win's events once its stars are in.
        ASSERT_TRUE(h.StepUntil(
            [] {
                auto panels = engine::SceneManager::Current()->FindObjectsOfType<PanelLevelComplete>();
                return !panels.empty() && panels.front()->stars.back()->GetGameObject().IsActiveSelf();
            },
            600));
        h.Step(30);

        IronSourceController& ads = *IronSourceController::instance;
        ASSERT_TRUE(h.StepUntil(
            [] { return IronSourceController::RewardAdAvailable(TrackingPlacement::free_coin); }, 300));
        int rewards = 0;
        EventData_AdInteraction rewarded;
        rewarded.Placement = TrackingPlacement::free_coin;
        ads.ShowReward(rewarded, [&] { ++rewards; });
        ASSERT_TRUE(h.StepUntil([&] { return rewards == 1; }, 600));

        h.Step(15 * 60 + 5);         // the cool-down a rewarded advert leaves
        Configs::lv_show_inter = 0;  // the first level already shows interstitials in this session
        h.StepUntil([] { return platform::Services::Current()->Ads().IsInterstitialReady(); }, 300);
        int closes = 0;
        EventData_AdInteraction interstitial;
        interstitial.Placement = TrackingPlacement::continue_game;
        interstitial.Ad_format = ad_format::Interstitial;
        ads.ShowAdsFull(interstitial, [&] { ++closes; });
        ASSERT_TRUE(h.StepUntil([&] { return closes == 1; }, 600));
        Configs::lv_show_inter = lvShowInter;

        EXPECT_FALSE(NotificationController::SwitchReminders(false));
        EXPECT_TRUE(NotificationController::SwitchReminders(true));
        h.Step(30);  // the last impression report
    }

    // The game's events, its log and everything else it wrote hold no key or token of the settings.
    const std::vector<std::string> secrets =
        platform::ServiceSettings::Load(data, data / "services.json").SecretValues();
    ASSERT_FALSE(secrets.empty());
    for (const auto& entry : std::filesystem::recursive_directory_iterator(data)) {
        if (!entry.is_regular_file() || entry.path().filename() == "services.json") continue;
        std::ifstream file(entry.path(), std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        for (const std::string& secret : secrets)
            EXPECT_EQ(text.find(secret), std::string::npos) << entry.path().filename() << " holds a key";
    }
    for (const std::string& line : logged.Lines())
        for (const std::string& secret : secrets) EXPECT_EQ(line.find(secret), std::string::npos) << line;

    std::string actual;
    for (const char* log : {"analytics", "attribution", "ad_revenue", "notifications"})
        actual += Normalised(data, log);

    if (std::getenv("ZORV_UPDATE_GOLDEN")) {
        std::ofstream(expectedFile) << actual;
        GTEST_SKIP() << "rewrote " << expectedFile;
    }
    std::ifstream in(expectedFile);
    std::stringstream expected;
    expected << in.rdbuf();
    ASSERT_FALSE(expected.str().empty()) << expectedFile << " is missing";
    std::istringstream a(actual), e(expected.str());
    std::string al, el;
    int line = 0;
    while (true) {
        const bool moreA = static_cast<bool>(std::getline(a, al)),
                   moreE = static_cast<bool>(std::getline(e, el));
        ++line;
        if (!moreA && !moreE) break;
        ASSERT_EQ(moreA ? al : "(end)", moreE ? el : "(end)") << "line " << line;
    }
}

}  // namespace
