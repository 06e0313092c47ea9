/*
 * Links pointer picking to physics for as long as the picker lives; a ray gives no pick when there
 * is no world or no hit.
 */
#include "app/PhysicsPicker.h"

#include "engine/input/PointerPicking.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace app {

PhysicsPicker::PhysicsPicker() {
    engine::PointerPicking::SetProvider(this);
}

PhysicsPicker::~PhysicsPicker() {
    // A provider registered later is left in place.
    if (engine::PointerPicking::GetProvider() == this) engine::PointerPicking::SetProvider(nullptr);
}

std::optional<engine::PickHit> PhysicsPicker::Pick(const engine::Ray& ray) {
    engine::PhysicsWorld* world = engine::PhysicsWorld::Current();
    if (!world) return std::nullopt;
    std::optional<engine::RaycastHit> hit = world->Raycast(ray);
    if (!hit) return std::nullopt;
    // A collider on a child object reports the object that carries the rigidbody.
    engine::GameObject* target = hit->rigidbody ? &hit->rigidbody->GetGameObject() : hit->gameObject;
    return engine::PickHit{target, hit->distance, hit->point};
}

}  // namespace app
