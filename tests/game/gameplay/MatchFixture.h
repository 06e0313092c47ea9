#pragma once
// A level scene without the session: frame loop on a manual clock, tasks, tweens, the recording physics
// fake, headless input with a pick that names whatever object the test puts under the pointer, the slot bar
// and the effect manager. Board objects are boxes with a rigid body and a body child, as templates are.
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/PointerPicking.h"
#include "engine/physics/FakeBackend.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/scene/SceneManager.h"
#include "engine/task/TaskScheduler.h"
#include "engine/tween/TweenRunner.h"
#include "game/foundation/Configs.h"
#include "game/gameplay/GameFlags.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/GameVfxManager.h"
#include "game/gameplay/MatchObject.h"
#include "game/gameplay/PlaneBox.h"
#include "game/gameplay/UnderBoxController.h"

namespace gameplay_test {

using namespace engine;

// Answers every pick with the object the test names.
struct NamedPick final : PickProvider {
    Ref<GameObject> target;
    std::optional<PickHit> Pick(const Ray&) override {
        if (!target) return std::nullopt;
        return PickHit{target, 1.0f, {}};
    }
};

struct MatchFixture {
    ManualClock clock{1.0 / 60.0};
    FrameLoop loop{clock};
    SceneManager scenes{loop};
    TaskScheduler tasks;
    TweenRunner tweens{loop, &scenes};
    std::unique_ptr<PhysicsWorld> physics;
    InputSystem input{loop, nullptr};
    NamedPick pick;
    UnderBoxController* bar = nullptr;
    GameVfxManager* vfx = nullptr;
    GameManager* session = nullptr;

    explicit MatchFixture(int slots = 7) {
        tasks.Install(loop);
        Input::Reset();
        PointerPicking::Reset();
        PointerPicking::SetProvider(&pick);
        Random::Seed(7);
        scenes.RegisterScene("Match", [](Scene&) {});
        scenes.LoadSceneImmediate("Match");
        physics = std::make_unique<PhysicsWorld>(loop, std::make_unique<FakeBackend>());
        Configs::item_match_broken_2 = true;
        GameFlags::Reset();

        GameObject& camera = GameObject::Create("Camera");
        camera.AddComponent<Camera>().SetMain(true);

        // The session without its start: its goals are set by the tests, nothing is spawned.
        GameObject& manager = GameObject::Create("GameManager");
        manager.SetActive(false);
        session = &manager.AddComponent<GameManager>();
        session->SetEnabled(false);
        manager.SetActive(true);
        Goals({{"lemon", 99}});  // an open goal no test taps, so no level is won by accident

        bar = &UnderBoxController::Create();
        bar->InitBoxPosition(slots);
        GameObject& effects = GameObject::Create("GameVfxManager");
        vfx = &effects.AddComponent<GameVfxManager>();
        vfx->pre_VfxDestroy = GameVfxManager::BuildTemplate(effects.GetTransform());
        Step();
    }
    ~MatchFixture() {
        scenes.LoadSceneImmediate("Match");
        PointerPicking::SetProvider(nullptr);
        PointerPicking::Reset();
        Input::Reset();
        GameFlags::Reset();
        Configs::item_match_broken_2 = true;
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) loop.RunFrame();
    }
    void StepSeconds(float seconds) { Step(static_cast<int>(seconds * 60.0f + 0.5f)); }

    void Goals(std::vector<MatchObjectData> goals) { session->currentLevel.targetObject = std::move(goals); }
    int GoalCount(const std::string& type) const {
        for (const auto& g : session->currentLevel.targetObject)
            if (g.icon == type) return g.count;
        return -1;
    }

    // A board object of the type, hanging at the position, set up as the session leaves it.
    MatchObject& Object(const std::string& type, Vector3 position = {0, 1, 0}) {
        GameObject& root = GameObject::Create(type + "(Clone)");
        root.GetTransform().SetPosition(position);
        root.AddComponent<Rigidbody>();
        GameObject& body = GameObject::Create("body", &root.GetTransform());
        body.GetTransform().SetLocalScale(Vector3::One() * 0.6f);
        body.AddComponent<MeshRenderer>().SetMesh(Primitives::Box());
        const Vector3 corners[] = {{-0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, -0.5f}, {-0.5f, 0.5f, -0.5f},
                                   {0.5f, 0.5f, -0.5f},   {-0.5f, -0.5f, 0.5f}, {0.5f, -0.5f, 0.5f},
                                   {-0.5f, 0.5f, 0.5f},   {0.5f, 0.5f, 0.5f}};
        body.AddComponent<MeshCollider>().SetPoints(corners);
        MatchObject& match = MatchObject::Attach(root);
        match.CaculateModelHeight();
        session->matchObjects.emplace_back(match);
        Step();  // Start: the set-up runs
        return match;
    }

    // Every object of the list at its slot, nothing moving and no merge pending.
    bool Settled() const {
        for (int i = 0; i < static_cast<int>(bar->listMatchObject.size()); ++i) {
            const MatchObject* o = bar->listMatchObject[static_cast<std::size_t>(i)].Get();
            const PlaneBox* slot = bar->planeBoxes[static_cast<std::size_t>(i)].Get();
            if (!o || o->isMoving || !o->isInBoard || slot->matchObject != o || !slot->IsTruePosition())
                return false;
        }
        return true;
    }

    std::vector<std::string> BarTypes() const {
        std::vector<std::string> out;
        for (const auto& o : bar->listMatchObject) out.push_back(o ? o->type : "?");
        return out;
    }

    PlaneBox& Slot(int i) { return *bar->planeBoxes[static_cast<std::size_t>(i)]; }
};

}  // namespace gameplay_test
