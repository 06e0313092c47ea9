#pragma once
// A frame loop on a manual clock with a scene and a physics world (Bullet unless a backend is given), plus
// builders for the objects the board holds: a root with the Rigidbody and a child "body" with the collider.
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/StaticBoard.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"

namespace engine::test {

// Corners of a box of the given full size, as a composed mesh's vertices would give them.
inline std::vector<Vector3> BoxPoints(const Vector3& size) {
    std::vector<Vector3> out;
    for (int i = 0; i < 8; ++i)
        out.push_back({(i & 1 ? 0.5f : -0.5f) * size.x, (i & 2 ? 0.5f : -0.5f) * size.y,
                       (i & 4 ? 0.5f : -0.5f) * size.z});
    return out;
}

// A squat cylinder of 12 sides: the rounder objects of the pile.
inline std::vector<Vector3> CylinderPoints(float radius, float height) {
    std::vector<Vector3> out;
    for (int i = 0; i < 12; ++i) {
        const float a = static_cast<float>(i) * 6.2831853f / 12.0f;
        out.push_back({radius * std::cos(a), -0.5f * height, radius * std::sin(a)});
        out.push_back({radius * std::cos(a), 0.5f * height, radius * std::sin(a)});
    }
    return out;
}

struct PhysicsFixture {
    ManualClock clock{1.0 / 60.0};
    FrameLoop loop{clock};
    SceneManager scenes{loop};
    std::unique_ptr<PhysicsWorld> physics;

    explicit PhysicsFixture(std::unique_ptr<PhysicsBackend> backend = nullptr,
                            const PhysicsSettings& settings = {}) {
        scenes.RegisterScene("Physics", [](Scene&) {});
        scenes.LoadSceneImmediate("Physics");
        physics = backend ? std::make_unique<PhysicsWorld>(loop, std::move(backend), settings)
                          : std::make_unique<PhysicsWorld>(loop, settings);
        Step();  // the clock's first frame has no delta: get it out of the way
    }
    ~PhysicsFixture() {
        // Scene objects go first so their hooks still find the world.
        scenes.LoadSceneImmediate("Physics");
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) loop.RunFrame();
    }
    void StepSeconds(float seconds) { Step(static_cast<int>(std::lround(seconds * 60.0f))); }

    GameObject& Board() { return StaticBoard::Create({}); }

    // A board object: Rigidbody on the root, a hull collider on its first child "body".
    GameObject& Object(const Vector3& position, std::vector<Vector3> points = BoxPoints({0.5f, 0.5f, 0.5f}),
                       const char* name = "Object") {
        GameObject& root = GameObject::Create(name);
        root.GetTransform().SetPosition(position);
        root.AddComponent<Rigidbody>();
        GameObject& body = GameObject::Create("body", &root.GetTransform());
        body.AddComponent<MeshCollider>().SetPoints(points);
        return root;
    }

    static Rigidbody& BodyOf(GameObject& g) { return *g.GetComponent<Rigidbody>(); }
    static Collider& ColliderOf(GameObject& g) { return *g.GetComponentInChildren<Collider>(true); }
};

}  // namespace engine::test
