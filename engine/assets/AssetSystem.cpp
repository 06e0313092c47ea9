/*
 * Loads catalogue assets by address, counts references per address and type, and makes prefab
 * instances. Acquire fills two maps that must stay in step, cache from key to asset and byAsset
 * from asset back to key, and Unreference empties both together. Each instance of a file prefab
 * holds one reference on its template, given back by ReleaseInstance or, when the object was
 * destroyed some other way, by PruneInstances. InstantiateAsync waits first and then leaves the
 * work to Spawn.
 */
#include "engine/assets/AssetSystem.h"

#include <cassert>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/task/OperationCanceledException.h"
#include "engine/task/detail/ExceptionLog.h"

namespace engine {

AssetSystem::AssetSystem(SceneManager& scenes, const std::filesystem::path& root) : scenes(scenes) {
    assert(current == nullptr && "one AssetSystem at a time");
    current = this;
    catalog.Scan(root);
    // A scene change destroys the old scene's instances: their templates go with them, not at some later
    // release that may never come.
    sceneLoadedHandle = scenes.sceneLoaded.Add([this](Scene&) { PruneInstances(); });
}

AssetSystem::~AssetSystem() {
    // The handler captures `this`, so it must be gone before the members are; the SceneManager
    // therefore has to outlive this object.
    scenes.sceneLoaded.Remove(sceneLoadedHandle);
    if (current == this) current = nullptr;
}

AssetSystem& AssetSystem::Running() {
    if (!current) throw AssetException("no asset system is running");
    return *current;
}

void AssetSystem::LogFailure(const std::string& prefix, const std::string& address,
                             const std::exception_ptr& e) {
    Log::Write(prefix + address + " " + detail::DescribeException(e));
}

// --- loads -----------------------------------------------------------------------------------------------

AssetBytes AssetSystem::ReadBytes(const std::string& address, const std::filesystem::path& file) const {
    AssetBytes bytes{address, file.stem().string(), file, {}};
    std::ifstream in(file, std::ios::binary);
    if (in) bytes.data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // A file that can't be opened sets the fail bit without the end-of-file bit and throws; an
    // empty file opens normally and gives empty data.
    if (!in && !in.eof())
        throw AssetException(fmt::format("'{}' could not be read from '{}': {}", address, file.string(),
                                         std::strerror(errno)));
    return bytes;
}

// Adds one reference for each successful call, to be matched by one release. The type is part of
// the key, so one file loaded as text and as JSON makes two assets with separate counts. The
// address is resolved before the cache is asked, so an unknown one throws either way.
std::shared_ptr<void> AssetSystem::Acquire(const std::string& address, std::type_index type) {
    const AssetCatalog::Entry& entry = catalog.Resolve(address);
    Key key{address, type};
    if (auto it = cache.find(key); it != cache.end()) {
        ++it->second.references;
        return it->second.asset;
    }
    std::shared_ptr<void> asset;
    if (entry.IsBuilder()) {
        if (type != typeid(GameObject))
            throw AssetException(
                fmt::format("'{}' is a prefab builder; it loads only as a GameObject, not as {}", address,
                            AssetLoaders::TypeName(type)));
        std::unique_ptr<GameObject> built = entry.builder();
        if (!built) throw AssetException(fmt::format("the builder of '{}' built nothing", address));
        asset = std::shared_ptr<GameObject>(std::move(built));
    } else {
        asset = AssetLoaders::Load(type, ReadBytes(address, entry.file));
    }
    // Reached only once the asset exists: a builder or loader that throws leaves both maps
    // untouched, and the next call tries again.
    cache.emplace(key, CacheEntry{asset, 1});
    byAsset.emplace(std::weak_ptr<const void>(asset), key);
    return asset;
}

// --- instances -------------------------------------------------------------------------------------------

Task<Ref<GameObject>> AssetSystem::InstantiateAsync(std::string address, Transform* parent,
                                                    CancellationToken token, std::string logPrefix) {
    try {
        token.ThrowIfCancellationRequested();
        // A parent may die while this waits; a Ref notices, a pointer would dangle.
        Ref<Transform> parentRef(parent);
        co_await ThisTick();
        // Cancelled while waiting: nothing has been built, so nothing is left behind.
        token.ThrowIfCancellationRequested();
        // `parent` is only compared with null here, never followed. That tells a parent that died
        // during the wait from no parent having been asked for.
        if (parent && !parentRef)
            throw AssetException(
                fmt::format("the parent for '{}' was destroyed before the instance was made", address));
        // The running system is looked up after the wait, so if it was shut down meanwhile this
        // throws instead of using a dead one.
        co_return Running().Spawn(address, parentRef.Get());
    } catch (...) {
        // Cancellation passes through here too, so it is logged and rethrown like other failures.
        LogFailure(logPrefix, address, std::current_exception());
        throw;
    }
}

// A builder makes a new object for each call and never touches the cache. A file is loaded once as
// a template and cloned, with one reference per instance: after two spawns the count is 2, and the
// template leaves the cache when both are released.
Ref<GameObject> AssetSystem::Spawn(const std::string& address, Transform* parent) {
    const AssetCatalog::Entry& entry = catalog.Resolve(address);
    std::unique_ptr<GameObject> root;
    bool holdsTemplate = false;
    if (entry.IsBuilder()) {
        root = entry.builder();
        if (!root) throw AssetException(fmt::format("the builder of '{}' built nothing", address));
        if (root->GetParent() || root->GetScene())
            throw AssetException(
                fmt::format("the builder of '{}' returned an object already in a scene; build it "
                            "with GameObject::NewDetached",
                            address));
        root->SetName(root->GetName() + "(Clone)");
    } else {
        std::shared_ptr<GameObject> prefab =
            std::static_pointer_cast<GameObject>(Acquire(address, typeid(GameObject)));
        try {
            root = scenes.CloneDetached(*prefab);
        } catch (...) {
            // No instance will exist to give this reference back, so without the release the
            // template would stay cached for good.
            ReleaseAsset(prefab);
            throw;
        }
        holdsTemplate = true;
    }
    GameObject& object = scenes.Attach(std::move(root), parent);
    instances.push_back(Instance{Ref<GameObject>(object), address, holdsTemplate});
    return Ref<GameObject>(object);
}

void AssetSystem::ReleaseInstance(Ref<GameObject> instance) {
    GameObject* object = instance.Get();
    // If the instance is already destroyed, this returns its template reference and nothing more
    // is left to do below.
    PruneInstances();
    if (!object) return;
    for (auto it = instances.begin(); it != instances.end(); ++it) {
        if (it->object.Get() != object) continue;
        // Moved out before the erase because the address and flag are still needed. With the entry
        // gone, a later prune can't release the same template twice.
        Instance released = std::move(*it);
        instances.erase(it);
        // An object already waiting for destruction isn't destroyed again, but its template
        // reference is still returned.
        if (!object->IsDestroyQueued()) scenes.Destroy(*object);
        if (released.holdsTemplate) ReleaseByKey(released.address, typeid(GameObject));
        return;
    }
    Log::Format("ReleaseInstance: '{}' was not instantiated by address; left alone", object->GetName());
}

// Instances destroyed some other way (a scene change, Destroy) give their template back here.
void AssetSystem::PruneInstances() {
    for (size_t i = 0; i < instances.size();) {
        if (instances[i].object) {
            ++i;
            continue;
        }
        Instance gone = std::move(instances[i]);
        // The last entry fills the gap and `i` stays put, so the moved entry is tested next: from
        // [dead, B, C] the list becomes [C, B] and C is looked at first. The order of instances is
        // not kept.
        instances[i] = std::move(instances.back());
        instances.pop_back();
        if (gone.holdsTemplate) ReleaseByKey(gone.address, typeid(GameObject));
    }
}

std::size_t AssetSystem::InstanceCount() {
    // Pruned first, so objects destroyed elsewhere are not counted.
    PruneInstances();
    return instances.size();
}

// --- releases --------------------------------------------------------------------------------------------

void AssetSystem::Unreference(std::map<Key, CacheEntry>::iterator it) {
    // From 2 references this leaves 1 and returns; from 1 it reaches 0 and drops both entries.
    // byAsset goes first because its key is made from the asset held in the cache entry, and `it`
    // is invalid after the second erase.
    if (--it->second.references > 0) return;
    byAsset.erase(std::weak_ptr<const void>(it->second.asset));
    cache.erase(it);
}

void AssetSystem::ReleaseErased(const std::shared_ptr<const void>& asset) {
    auto found = byAsset.find(std::weak_ptr<const void>(asset));
    if (found == byAsset.end()) {
        Log::Write(
            "ReleaseAsset: the asset was not loaded by address (or is already released); nothing to release");
        return;
    }
    // The lookup can't miss, since both maps gain and lose their entries together.
    Unreference(cache.find(found->second));
}

void AssetSystem::ReleaseByKey(std::string_view address, std::type_index type) {
    auto it = cache.find(Key{std::string(address), type});
    if (it == cache.end()) {
        Log::Format("Release: no {} is loaded at '{}'; nothing to release", AssetLoaders::TypeName(type),
                    address);
        return;
    }
    Unreference(it);
}

int AssetSystem::ReferenceCountErased(std::string_view address, std::type_index type) const {
    auto it = cache.find(Key{std::string(address), type});
    return it == cache.end() ? 0 : it->second.references;
}

// --- built-in resources ----------------------------------------------------------------------------------

std::shared_ptr<void> AssetSystem::LoadResourceErased(std::string_view path, std::type_index type) {
    const AssetCatalog::Resource* resource = catalog.FindResource(path);
    // Neither this nor DecodeResource uses the cache or counts references, so calling it twice
    // decodes the file twice.
    return resource ? DecodeResource(*resource, type) : nullptr;
}

std::shared_ptr<void> AssetSystem::DecodeResource(const AssetCatalog::Resource& resource,
                                                  std::type_index type) {
    // Unlike a load by address, a failure here ends in a log line and null, so callers must test
    // the result.
    try {
        return AssetLoaders::Load(type, ReadBytes(resource.path, resource.file));
    } catch (...) {
        LogFailure("Built-in resource ", resource.path, std::current_exception());
        return nullptr;
    }
}

}  // namespace engine
