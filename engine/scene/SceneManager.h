#pragma once
// Owns the scenes and runs the component lifecycle: Start and Update in the Update phase, LateUpdate in its
// phase, deferred destroys and scene changes at the end of the frame. One active scene at a time plus the
// persistent scene of DontDestroyOnLoad objects. Owned by the runtime; one at a time (Current()).
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/core/Time.h"
#include "engine/events/Event.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Scene.h"

namespace engine {

// A scene load in flight; done once the new scene is built and awake.
class SceneLoadOperation {
  public:
    explicit SceneLoadOperation(std::string scene) : sceneName(std::move(scene)) {}
    bool IsDone() const { return done; }
    const std::string& SceneName() const { return sceneName; }
    Event<> completed;

  private:
    friend class SceneManager;
    std::string sceneName;
    bool done = false;
};

class SceneManager {
  public:
    using SceneBuilder = std::function<void(Scene&)>;

    explicit SceneManager(FrameLoop& loop);
    ~SceneManager();
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    static SceneManager* Current() { return current; }

    // --- scenes
    void RegisterScene(const std::string& name, SceneBuilder builder);
    bool HasScene(const std::string& name) const { return builders.contains(name); }
    // Replaces the active scene at the end of this frame. An unknown name logs and changes nothing.
    void LoadScene(const std::string& name);
    // Replaces the active scene at the end of the next frame; the operation reports completion.
    std::shared_ptr<SceneLoadOperation> LoadSceneAsync(const std::string& name);
    // Replaces the active scene now; for the app's first scene and for tests. Never call from a hook.
    void LoadSceneImmediate(const std::string& name);
    Scene& GetActiveScene() { return *active; }
    Scene& GetPersistentScene() { return *persistent; }
    Event<Scene&> sceneLoaded;
    Event<Scene&> sceneUnloading;

    // --- objects
    // Takes a detached hierarchy into the scene under parent (or as a root of the active scene); wakes it.
    GameObject& Attach(std::unique_ptr<GameObject> root, Transform* parent = nullptr,
                       bool worldPositionStays = false);
    // Copies a live object and its children; the copy is named "<name>(Clone)". Components that cannot be
    // copied are left out with a log line.
    GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr,
                            bool worldPositionStays = false);
    std::unique_ptr<GameObject> CloneDetached(const GameObject& original);
    void Destroy(GameObject& object);
    void Destroy(Component& component);
    void DontDestroyOnLoad(GameObject& object);

    // The first component of type T on an active object, searching the active then the persistent scene.
    template <typename T>
    T* FindObjectOfType(bool includeInactive = false) const;
    template <typename T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;

    // --- the lifecycle, driven by the frame loop's hooks
    void RunUpdate();
    void RunLateUpdate();
    void RunEndOfFrame();

    // --- called by GameObject, Component and Transform when activation or enabled state may have changed
    void RefreshActivation(GameObject& object);
    void RefreshComponent(Component& component);
    void OnComponentEnabledChanged(Component& component);
    void RemoveFromUpdateList(Component& c);

  private:
    void WakeComponent(Component& c);
    void EnableComponent(Component& c);
    void DisableComponent(Component& c);
    void FlushDestroys();
    void DestroyNow(GameObject& object);
    void DestroyComponentNow(Component& c);
    void RunDestroyHooks(GameObject& object);
    void MarkDestroyed(Component& c);
    template <typename Hook>
    void CallHook(Component& c, const char* hookName, Hook hook);
    void ReplaceActiveScene(const std::string& name);
    void UnloadScene(Scene& scene);

    FrameLoop& loop;
    std::vector<FrameLoop::HookId> hooks;
    std::unordered_map<std::string, SceneBuilder> builders;
    std::unique_ptr<Scene> active;
    std::unique_ptr<Scene> persistent;
    std::vector<Component*> updateList;  // awake, not destroyed; remove-swap keeps it dense
    std::vector<Ref<Component>> startQueue;
    std::vector<Ref<GameObject>> destroyObjects;
    std::vector<Ref<Component>> destroyComponents;
    std::vector<Ref<GameObject>> destroyScratchObjects;  // swapped in during a flush; keeps capacity
    std::vector<Ref<Component>> destroyScratchComponents;
    std::int64_t asyncRequestFrame = 0;
    std::string pendingScene;
    std::vector<std::shared_ptr<SceneLoadOperation>> pendingAsync;
    static inline SceneManager* current = nullptr;
};

// Unity-style free functions on the current SceneManager.
inline void Destroy(GameObject& o) {
    SceneManager::Current()->Destroy(o);
}
inline void Destroy(Component& c) {
    SceneManager::Current()->Destroy(c);
}
inline void DontDestroyOnLoad(GameObject& o) {
    SceneManager::Current()->DontDestroyOnLoad(o);
}
inline GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr,
                               bool worldPositionStays = false) {
    return SceneManager::Current()->Instantiate(original, parent, worldPositionStays);
}
template <typename T>
T* FindObjectOfType(bool includeInactive = false) {
    return SceneManager::Current()->FindObjectOfType<T>(includeInactive);
}

// ---------------------------------------------------------------------------------------------------------

template <typename T>
T* SceneManager::FindObjectOfType(bool includeInactive) const {
    for (const Scene* s : {active.get(), persistent.get()}) {
        if (!s) continue;
        for (const auto& root : s->Roots()) {
            if (root->IsDestroyQueued()) continue;
            if (T* t = root->GetComponentInChildren<T>(includeInactive)) return t;
        }
    }
    return nullptr;
}

template <typename T>
std::vector<T*> SceneManager::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    for (const Scene* s : {active.get(), persistent.get()}) {
        if (!s) continue;
        for (const auto& root : s->Roots())
            for (T* t : root->GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
    }
    return out;
}

}  // namespace engine
