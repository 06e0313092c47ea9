#pragma once
// Loads assets by address, keeps one loaded copy per address and type while references to it remain, and
// instantiates prefabs by address, tracking each instance until it is released. Owned by the runtime, one
// at a time (Current()). Main thread only. The async calls are static: they look the running system up
// again when they resume, so one torn down meanwhile fails them instead of being used after it is gone.
//
// Every async call completes in a Tasks phase, never inside the call: this frame's when there is budget left,
// so a chain of loads costs as few frames as its work needs. The file is read and decoded on the main thread
// there (assets are small; a worker would only add a frame).
// A failure is logged once as <logPrefix><address> <type>: <message> and rethrown to the awaiting flow.
// Cancellation: a token already cancelled fails the call at once and starts nothing; one cancelled while
// the call waits ends it on completion, and whatever it loaded is released then, so no reference or
// instance is left without an owner.
#include <cstddef>
#include <exception>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/assets/AssetCatalog.h"
#include "engine/assets/AssetException.h"
#include "engine/assets/AssetLoaders.h"
#include "engine/assets/JsonAsset.h"
#include "engine/events/EventHandle.h"
#include "engine/scene/Ref.h"
#include "engine/task/Awaitables.h"
#include "engine/task/CancellationToken.h"
#include "engine/task/Task.h"

namespace engine {

class GameObject;
class SceneManager;
class Transform;

class AssetSystem {
  public:
    // Scans root into the catalogue (see AssetCatalog for the address rule).
    explicit AssetSystem(SceneManager& scenes,
                         const std::filesystem::path& root = AssetCatalog::DefaultRoot());
    ~AssetSystem();
    AssetSystem(const AssetSystem&) = delete;
    AssetSystem& operator=(const AssetSystem&) = delete;

    static AssetSystem* Current() { return current; }
    AssetCatalog& Catalog() { return catalog; }

    // --- loads by address
    // The asset of type T at the address, counting one reference: give it back with ReleaseAsset (or
    // Release<T>). T needs a registered loader (AssetLoaders); GameObject loads a detached prefab template
    // (from its builder or a prefab file) to clone with SceneManager::Instantiate.
    template <typename T>
    static Task<std::shared_ptr<T>> LoadAsync(std::string address, CancellationToken token = {},
                                              std::string logPrefix = "Load Error ");
    // A record read from the JSON document at the address (see JsonAsset for how to write T). Holds no
    // reference afterwards.
    template <typename T>
    static Task<T> LoadRecordAsync(std::string address, CancellationToken token = {},
                                   std::string logPrefix = "Load Error ");

    // --- instances by address
    // A new instance of the prefab at the address, named "<root name>(Clone)", attached under parent (its
    // local pose kept) or as a root of the active scene. A builder's prefab is built fresh; a prefab file's
    // template is loaded once and cloned, and stays loaded while its instances live. A parent destroyed
    // before completion fails the call.
    static Task<Ref<GameObject>> InstantiateAsync(std::string address, Transform* parent = nullptr,
                                                  CancellationToken token = {},
                                                  std::string logPrefix = "Instantiate Error: ");
    // Destroys an instance made by InstantiateAsync (at the end of the frame) and drops its reference.
    // Empty or already destroyed: nothing. An object not made by address is logged and left alone.
    void ReleaseInstance(Ref<GameObject> instance);

    // --- releases
    // Gives back one reference to a loaded asset; the cache lets go of it with the last one (the asset dies
    // when the last shared_ptr to it does). Null does nothing; an asset not from LoadAsync logs and does
    // nothing.
    template <typename T>
    void ReleaseAsset(const std::shared_ptr<T>& asset) {
        if (asset) ReleaseErased(std::shared_ptr<const void>(asset));
    }
    // The same by address; an address with no loaded T logs and does nothing.
    template <typename T>
    void Release(std::string_view address) {
        ReleaseByKey(address, typeid(T));
    }

    // --- built-in resources by path (synchronous, not counted: each call loads anew)
    // The resource at the path as T; null when absent (silent) or when it does not decode (logged).
    template <typename T>
    std::shared_ptr<T> LoadResource(std::string_view path) {
        return std::static_pointer_cast<T>(LoadResourceErased(path, typeid(T)));
    }
    // Every resource under the folder and its subfolders that decodes as T, in path order; others are skipped
    // with a log line.
    template <typename T>
    std::vector<std::shared_ptr<T>> LoadAllResources(std::string_view folder);

    // --- queries
    template <typename T>
    int ReferenceCount(std::string_view address) const {
        return ReferenceCountErased(address, typeid(T));
    }
    std::size_t LoadedCount() const { return cache.size(); }
    // Live instances made by address.
    std::size_t InstanceCount();

  private:
    struct CacheEntry {
        std::shared_ptr<void> asset;
        int references = 0;
    };
    using Key = std::pair<std::string, std::type_index>;
    struct Instance {
        Ref<GameObject> object;
        std::string address;
        bool holdsTemplate = false;  // a prefab file's instance keeps its template loaded
    };

    // The running system; throws AssetException when there is none.
    static AssetSystem& Running();
    static void LogFailure(const std::string& prefix, const std::string& address,
                           const std::exception_ptr& e);

    // Loads (or finds) the asset and counts a reference. Throws on any failure, counting nothing.
    std::shared_ptr<void> Acquire(const std::string& address, std::type_index type);
    Ref<GameObject> Spawn(const std::string& address, Transform* parent);
    AssetBytes ReadBytes(const std::string& address, const std::filesystem::path& file) const;
    void ReleaseErased(const std::shared_ptr<const void>& asset);
    void ReleaseByKey(std::string_view address, std::type_index type);
    void Unreference(std::map<Key, CacheEntry>::iterator it);
    int ReferenceCountErased(std::string_view address, std::type_index type) const;
    std::shared_ptr<void> LoadResourceErased(std::string_view path, std::type_index type);
    std::shared_ptr<void> DecodeResource(const AssetCatalog::Resource& resource, std::type_index type);
    void PruneInstances();

    SceneManager& scenes;
    AssetCatalog catalog;
    std::map<Key, CacheEntry> cache;
    std::map<std::weak_ptr<const void>, Key, std::owner_less<>> byAsset;  // for ReleaseAsset
    std::vector<Instance> instances;
    EventHandle sceneLoadedHandle;
    static inline AssetSystem* current = nullptr;
};

// ---------------------------------------------------------------------------------------------------------

template <typename T>
Task<std::shared_ptr<T>> AssetSystem::LoadAsync(std::string address, CancellationToken token,
                                                std::string logPrefix) {
    try {
        token.ThrowIfCancellationRequested();
        co_await ThisTick();
        // Cancelled while waiting: nothing was counted yet, so there is nothing left to release.
        token.ThrowIfCancellationRequested();
        co_return std::static_pointer_cast<T>(Running().Acquire(address, typeid(T)));
    } catch (...) {
        LogFailure(logPrefix, address, std::current_exception());
        throw;
    }
}

template <typename T>
Task<T> AssetSystem::LoadRecordAsync(std::string address, CancellationToken token, std::string logPrefix) {
    std::shared_ptr<nlohmann::json> json = co_await LoadAsync<nlohmann::json>(address, token, logPrefix);
    try {
        T record = JsonAsset::ToRecord<T>(*json, address);
        Running().ReleaseAsset(json);
        co_return record;
    } catch (...) {
        if (current) current->ReleaseAsset(json);
        LogFailure(logPrefix, address, std::current_exception());
        throw;
    }
}

template <typename T>
std::vector<std::shared_ptr<T>> AssetSystem::LoadAllResources(std::string_view folder) {
    std::vector<std::shared_ptr<T>> out;
    for (const AssetCatalog::Resource* resource : catalog.ResourcesIn(folder))
        if (auto asset = DecodeResource(*resource, typeid(T)))
            out.push_back(std::static_pointer_cast<T>(std::move(asset)));
    return out;
}

}  // namespace engine
