#pragma once
// The real game booted headless for one level: manual clock (1/60 s frames), real Bullet, the null
// renderer, simulated services and a fresh data folder. Taps go in as pointer events at the screen point of
// an object, so they reach the game through picking like a player's.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/App.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/RectTransform.h"
#include "game/foundation/Configs.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/MatchObject.h"
#include "game/gameplay/UnderBoxController.h"
#include "game/level_screens/UIGameManager.h"

namespace play_test {

inline std::filesystem::path FreshDataDir() {
    static int counter = 0;
    auto dir = std::filesystem::temp_directory_path() /
               ("zorv-play-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
    std::filesystem::remove_all(dir);
    return dir;
}

class PlayHarness {
  public:
    // levelNumber is 1-based, as on the command line; assetsDir empty: the shipped content.
    explicit PlayHarness(int levelNumber, std::uint64_t seed = 7, std::string assetsDir = {})
        : dataDir(FreshDataDir()) {
        engine::Log::SetQuiet(true);
        app::AppOptions o;
        o.headless = true;
        o.fixedDt = 1.0 / 60.0;
        o.seed = seed;
        o.dataDir = dataDir.string();
        o.level = levelNumber;
        o.scene = "GamePlay";
        o.assetsDir = std::move(assetsDir);
        app = std::make_unique<app::App>(o);
        engine::Input::Reset();
        app->Scenes().LoadSceneImmediate("GamePlay");
    }
    ~PlayHarness() {
        app.reset();
        engine::Input::Reset();
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
        engine::Log::SetQuiet(false);
    }

    void Step(int frames = 1) { app->RunFrames(frames); }
    template <typename P>
    bool StepUntil(P predicate, int limit) {
        for (int i = 0; i < limit; ++i) {
            if (predicate()) return true;
            Step();
        }
        return predicate();
    }

    static GameManager& Session() { return *GameManager::instance; }
    static UnderBoxController& Bar() { return *UnderBoxController::instance; }
    static UIGameManager& Hud() { return *UIGameManager::instance; }

    // Play has started and every object has come to rest on the board.
    bool WaitForSettledPile(int limit = 900) {
        return StepUntil(
            [] {
                GameManager* s = GameManager::instance.Get();
                if (!s || !s->IsLevelBuilt()) return false;
                for (const auto& m : s->matchObjects)
                    if (m && m->rigidbody && !m->rigidbody->IsSleeping()) return false;
                return true;
            },
            limit);
    }

    // Objects on the board (not tapped, active) whose centre the camera's ray reaches first: the ones a
    // player can tap at their screen point.
    static std::vector<MatchObject*> TappableObjects() {
        if (!GameManager::instance) return {};
        return TappableObjects(GameManager::instance->matchObjects);
    }
    // The same among other objects of the board (the special items).
    static std::vector<MatchObject*> TappableObjects(const std::vector<engine::Ref<MatchObject>>& among) {
        std::vector<MatchObject*> out;
        engine::Camera* camera = engine::Camera::Main();
        engine::PhysicsWorld* physics = engine::PhysicsWorld::Current();
        if (!camera || !physics) return out;
        for (const auto& ref : among) {
            MatchObject* m = ref.Get();
            if (!m || m->clicked || !m->GetGameObject().IsActiveInHierarchy()) continue;
            engine::Vector3 screen = camera->WorldToScreenPoint(m->GetTransform().GetPosition());
            auto hit = physics->Raycast(camera->ScreenPointToRay({screen.x, screen.y}));
            if (!hit) continue;
            engine::GameObject* body = hit->rigidbody ? &hit->rigidbody->GetGameObject() : nullptr;
            if (body == &m->GetGameObject()) out.push_back(m);
        }
        return out;
    }

    // A press and release at the object's screen point, then frames for the pick to see both.
    void Tap(const MatchObject& m) {
        engine::Camera* camera = engine::Camera::Main();
        engine::Vector3 screen = camera->WorldToScreenPoint(m.GetTransform().GetPosition());
        engine::Input::QueueTap({screen.x, screen.y});
        Step(3);
    }
    // A tap at the centre of a UI element, and frames for the click to land.
    void TapUi(const engine::Component& element) {
        const auto corners = element.GetGameObject().GetComponent<engine::RectTransform>()->GetWorldCorners();
        TapScreen({(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f});
    }
    void TapScreen(engine::Vector2 point) {
        engine::Input::QueueTap(point);
        Step(3);
    }

    std::filesystem::path dataDir;
    std::unique_ptr<app::App> app;
};

}  // namespace play_test
