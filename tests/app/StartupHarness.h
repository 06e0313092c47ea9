#pragma once
// The real game booted headless from "Loading": manual clock (1/60 s frames), null renderer, the simulated
// services configured by a services.json written over the shipped one, and a fresh data folder that a test
// may keep for a second start. Frames are stepped with a short real pause, since the simulated services
// answer from their own threads in real time.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/App.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/foundation/Configs.h"
#include "game/foundation/DatetimeController.h"
#include "game/foundation/FirebaseController.h"
#include "game/foundation/LoadingController.h"
#include "game/foundation/ZorvManager.h"
#include "game/home/ConversationView.h"
#include "game/home/MenuController.h"
#include "tests/support/StoryIntros.h"

namespace startup_test {

inline std::filesystem::path FreshDir(const std::string& what) {
    static int counter = 0;
    auto dir = std::filesystem::temp_directory_path() /
               ("zorv-" + what + "-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// The statics of one run, put back as a new process would have them.
inline void ResetRunState() {
    Configs::isCMPDone = false;
    Configs::IsLowDevice = false;
    Configs::maxLife = 5;
    Configs::default_coin = 100;
    Configs::lifeRegenInterval = 900;
    FirebaseController::isFirebaseInitialized = false;
    FirebaseController::isRemoteConfigConfigured = false;
    DatetimeController::startDate.reset();
    LoadingController::steps = {};
    Configs::isUseBomb = false;
    Configs::isUseMegaClock = false;
}

// The analytics events of that name the run has written so far, as their parameter lists.
inline std::vector<nlohmann::json> AnalyticsEvents(const std::filesystem::path& dataDir,
                                                   const std::string& name) {
    std::vector<nlohmann::json> out;
    std::ifstream in(dataDir / "analytics.jsonl");
    for (std::string line; std::getline(in, line);) {
        nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_object() && j.value("event", "") == name) out.push_back(j["params"]);
    }
    return out;
}

// A parameter's value as text: strings as they are, numbers in decimal.
inline std::string AnalyticsParam(const nlohmann::json& params, const std::string& name) {
    for (const auto& p : params) {
        if (p.value("name", "") != name) continue;
        if (p.contains("string")) return p["string"].get<std::string>();
        if (p.contains("int")) return p["int"].dump();
    }
    return {};
}

// The button of that name that a player can see now; null when none is.
inline engine::Button* FindVisibleButton(const std::string& name) {
    for (engine::Button* b : engine::SceneManager::Current()->FindObjectsOfType<engine::Button>())
        if (b->GetGameObject().GetName() == name && b->GetGameObject().IsActiveInHierarchy()) return b;
    return nullptr;
}

// The home screen takes Play: its flow has ended and no splash covers it.
inline bool PlayAccepted() {
    MenuController* menu = MenuController::Instance();
    return menu && menu->CanPlayGame && !ZorvManager::Instance->IsSplashActive();
}

// The Continue of a story conversation once its line is whole; null while no conversation waits for a tap.
inline engine::Button* NextConversationTap() {
    for (ConversationView* view : engine::SceneManager::Current()->FindObjectsOfType<ConversationView>())
        if (engine::Button* next = view->btnContinue.Get(); next && next->IsActiveAndEnabled()) return next;
    return nullptr;
}

class StartupHarness {
  public:
    // settings: merged over the shipped services.json; remoteDocument: when not empty, the fetched document.
    // assetsDir: empty for the shipped content.
    explicit StartupHarness(const std::filesystem::path& dataDir, const nlohmann::json& settings = {},
                            const std::string& remoteDocument = {}, const std::string& assetsDir = {})
        : dataDir(dataDir) {
        ResetRunState();
        engine::Log::SetQuiet(true);
        std::ifstream shipped(std::filesystem::path(ZORV_SOURCE_DIR) / "assets/platform/services.json");
        nlohmann::json merged = nlohmann::json::parse(shipped);
        // Answers come at once unless a test asks otherwise.
        merged["consent"]["answerDelaySeconds"] = 0.0;
        merged["remoteConfig"]["latencySeconds"] = 0.0;
        if (!remoteDocument.empty()) {
            std::ofstream(dataDir / "remote.json") << remoteDocument;
            merged["remoteConfig"]["url"] = "file://" + (dataDir / "remote.json").string();
            // A fetch is copied from the next launch on; an object document is also what an earlier
            // launch left active, so this one copies it.
            const nlohmann::json document = nlohmann::json::parse(remoteDocument, nullptr, false);
            if (document.is_object()) {
                nlohmann::json active = nlohmann::json::object();
                for (auto it = document.begin(); it != document.end(); ++it)
                    active[it.key()] =
                        it.value().is_string() ? it.value().get<std::string>() : it.value().dump();
                std::ofstream(dataDir / "remote_config.json") << nlohmann::json{{"active", active}}.dump();
            }
        }
        if (settings.is_object()) merged.merge_patch(settings);
        std::ofstream(dataDir / "services.json") << merged.dump(2);

        app::AppOptions o;
        o.headless = true;
        o.fixedDt = 1.0 / 60.0;
        o.seed = 11;
        o.dataDir = dataDir.string();
        o.scene = "Loading";
        o.assetsDir = assetsDir;
        game = std::make_unique<app::App>(o);
        engine::Input::Reset();
        story_intros::MarkAllSeen();
    }
    // Every chapter's intro plays again where its chapter starts.
    static void ForgetStoryIntros() { story_intros::ForgetAll(); }
    ~StartupHarness() {
        game.reset();
        engine::Input::Reset();
        ResetRunState();
        engine::Log::SetQuiet(false);
    }

    void Enter() { game->EnterFirstScene(); }
    // Enters and steps until the home screen takes Play.
    bool EnterUntilPlay(int limit = 600) {
        Enter();
        return StepUntil([&] { return AtMenu(); }, limit) &&
               StepUntil([] { return MenuController::Instance() && MenuController::Instance()->CanPlayGame; },
                         limit);
    }
    // A player who has won the first level: at home before it, the first-game tutorial takes no tap but Play.
    static void PastTheFirstLevel() {
        if (Configs::LevelIndex == 0) Configs::LevelIndex = 1;
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            game->RunFrames(1);
            std::this_thread::sleep_for(pause);
        }
    }
    template <typename P>
    bool StepUntil(P predicate, int limit) {
        for (int i = 0; i < limit; ++i) {
            if (predicate()) return true;
            Step();
            ++frames;
        }
        return predicate();
    }
    // As StepUntil, taking each booster unlock announcement on the way with its get tap and reading each
    // story conversation to its end, as a player must before the home screen goes on.
    template <typename P>
    bool StepUntilPastAnnouncements(P predicate, int limit) {
        return StepUntil(
            [&] {
                if (engine::Button* get = FindVisibleButton("btnGet")) TapUi(*get);
                if (engine::Button* tap = NextConversationTap()) TapUi(*tap);
                return predicate();
            },
            limit);
    }
    // A tap at the centre of a UI element, and frames for the click to land.
    void TapUi(const engine::Component& element) {
        const auto corners = element.GetGameObject().GetComponent<engine::RectTransform>()->GetWorldCorners();
        engine::Input::QueueTap({(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f});
        Step(3);
    }
    std::string ActiveScene() { return game->Scenes().GetActiveScene().GetName(); }
    // The home scene is open and the loading screen is gone.
    bool AtMenu() { return ActiveScene() == "Menu" && !LoadingController::instance; }

    std::filesystem::path dataDir;
    std::unique_ptr<app::App> game;
    int frames = 0;                        // stepped by StepUntil
    std::chrono::microseconds pause{500};  // real time per frame
};

}  // namespace startup_test
