#pragma once
// The one gate for loads and instances by address: every failure is logged here, once, with the operation's
// prefix, and raised again to the caller unchanged. What it hands out belongs to the caller, who gives it
// back with ReleaseAsset or ReleaseInstance. Static; main thread only.
#include <memory>
#include <string>

#include "engine/assets/AssetSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/task/CancellationToken.h"
#include "engine/task/Task.h"

class AddressablesManager {
  public:
    // The asset of type T at the address. Log prefix "Load Error ".
    template <typename T>
    static engine::Task<std::shared_ptr<T>> Load(std::string address, engine::CancellationToken token = {}) {
        return engine::AssetSystem::LoadAsync<T>(std::move(address), std::move(token), "Load Error ");
    }
    // A new instance at the world origin, identity rotation, no parent. Log prefix
    // "InstantiateGameObject Error: ".
    static engine::Task<engine::Ref<engine::GameObject>> InstantiateGameObject(
        std::string address, engine::CancellationToken token = {});
    // A new instance as a child of parent. Log prefix "InstantiateGameObjectWithParent Error: ".
    static engine::Task<engine::Ref<engine::GameObject>> InstantiateGameObjectWithParent(
        std::string address, engine::Transform& parent, engine::CancellationToken token = {});
    // Gives back a loaded asset; null does nothing.
    template <typename T>
    static void ReleaseAsset(const std::shared_ptr<T>& asset) {
        if (asset && engine::AssetSystem::Current()) engine::AssetSystem::Current()->ReleaseAsset(asset);
    }
    // Destroys an instance made here and drops its reference; null or already destroyed does nothing.
    static void ReleaseInstance(engine::Ref<engine::GameObject> instance);
};
