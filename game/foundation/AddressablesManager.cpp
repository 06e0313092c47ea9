/*
 * Forwards instance requests to the asset system, giving each its own log prefix, and passes
 * releases back to it. The two instantiating calls differ in parent and in pose: only the one
 * without a parent resets position and rotation.
 */
#include "game/foundation/AddressablesManager.h"

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

engine::Task<engine::Ref<engine::GameObject>> AddressablesManager::InstantiateGameObject(
    std::string address, engine::CancellationToken token) {
    engine::Ref<engine::GameObject> made = co_await engine::AssetSystem::InstantiateAsync(
        std::move(address), nullptr, std::move(token), "InstantiateGameObject Error: ");
    // Replaces whatever pose the instance was created with; the scale is left alone.
    made->GetTransform().SetPositionAndRotation(engine::Vector3::Zero(), engine::Quaternion::Identity());
    co_return made;
}

engine::Task<engine::Ref<engine::GameObject>> AddressablesManager::InstantiateGameObjectWithParent(
    std::string address, engine::Transform& parent, engine::CancellationToken token) {
    engine::Ref<engine::GameObject> made = co_await engine::AssetSystem::InstantiateAsync(
        std::move(address), &parent, std::move(token), "InstantiateGameObjectWithParent Error: ");
    co_return made;
}

void AddressablesManager::ReleaseInstance(engine::Ref<engine::GameObject> instance) {
    // With no current asset system the call does nothing.
    if (!instance || !engine::AssetSystem::Current()) return;
    engine::AssetSystem::Current()->ReleaseInstance(instance);
}
