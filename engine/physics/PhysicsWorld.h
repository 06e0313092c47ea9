#pragma once
// The scene's physics: keeps a backend body for every enabled Rigidbody and every static collider, steps it
// in fixed steps on scaled time from the FrameLoop's Physics phase (capped sub-steps, the rest of a long
// frame dropped), writes the poses of moved bodies back to their Transforms right after stepping, answers ray
// picks and puts board objects that escaped back into the spawn box. Owned by the runtime (or a test); one at
// a time (Current()). Main thread only.
#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/math/Ray.h"
#include "engine/physics/PhysicsBackend.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/RaycastHit.h"
#include "engine/scene/Ref.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

// Where the board is and where a body that left it goes back to.
struct BoardRescueDef {
    Vector3 boardMin{-2.3f, 0.0f, -2.9f};  // inner faces of the walls (x, z) and the floor's top (y)
    Vector3 boardMax{2.3f, 0.0f, 2.9f};    // y unused: the board has no ceiling
    Vector3 spawnMin{-2.3f, 0.5f, -2.9f};
    Vector3 spawnMax{2.3f, 1.3f, 2.9f};
    float margin = 0.3f;          // world units past a wall or under the floor before a body counts as out
    float outsideSeconds = 0.5f;  // a body outside the walls this long is put back (under the floor: at once)
};

class PhysicsWorld {
  public:
    // A world on Bullet.
    explicit PhysicsWorld(FrameLoop& loop, const PhysicsSettings& settings = {});
    // A world on the given backend (FakeBackend in rule tests).
    PhysicsWorld(FrameLoop& loop, std::unique_ptr<PhysicsBackend> backend,
                 const PhysicsSettings& settings = {});
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    static PhysicsWorld* Current() { return current; }

    const PhysicsSettings& GetSettings() const { return settings; }
    PhysicsBackend& GetBackend() { return *backend; }

    // --- stepping
    // Adds seconds of scaled time and runs the fixed steps now due. The Physics hook calls it with
    // Time::DeltaTime(); tests and benchmarks may call it directly.
    void Simulate(float seconds);
    int GetLastStepCount() const { return lastStepCount; }

    // --- queries
    // The closest collider that is on (static, kinematic or dynamic) along the ray. Sees every change made so
    // far this frame.
    std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = 1000.0f);

    // --- rescue of escaped board objects (off until set)
    void SetRescue(const BoardRescueDef& def) { rescue = def; }
    void ClearRescue() { rescue.reset(); }

    // --- called by Rigidbody and Collider
    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body);
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    void ColliderChanged(Collider& collider) { QueueCollider(collider); }
    // Recomputes what the body touches after its kinematic flag changed.
    void RefreshContacts(Rigidbody& body);

  private:
    struct Owner {
        Rigidbody* body = nullptr;
        Collider* staticCollider = nullptr;
    };

    void QueueCollider(Collider& c);
    void QueueBody(Rigidbody& rb);
    void PullTransforms();
    void Flush();
    void ResolveCollider(Collider& c);
    void UpdateStatic(Collider& c, bool on);
    void RebuildBody(Rigidbody& rb);
    void PushTransforms();
    void RescueEscaped(float elapsed);
    Owner& OwnerOf(BodyId id);
    void ReleaseBody(BodyId id);

    FrameLoop& loop;
    PhysicsSettings settings;
    std::unique_ptr<PhysicsBackend> backend;
    FrameLoop::HookId hook = 0;
    double accumulator = 0;  // seconds of scaled time not yet stepped
    int lastStepCount = 0;
    std::optional<BoardRescueDef> rescue;

    std::vector<Rigidbody*> bodies;    // enabled bodies; each knows its slot (remove-swap)
    std::vector<Collider*> colliders;  // awake colliders; each knows its slot
    std::vector<Owner> owners;         // indexed by BodyId
    std::vector<Ref<Collider>> dirtyColliders;
    std::vector<Ref<Rigidbody>> dirtyBodies;
    std::vector<ColliderShape> pieces;     // scratch for rebuilds; keeps capacity
    std::vector<ColliderShape> ownPieces;  // scratch: one collider's pieces
    static inline PhysicsWorld* current = nullptr;
};

}  // namespace engine
