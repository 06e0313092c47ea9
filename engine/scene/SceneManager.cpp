/*
 * Drives components through Awake, OnEnable, Start, Update, LateUpdate, OnDisable and OnDestroy,
 * and swaps whole scenes. Activation changes flow down the hierarchy through RefreshActivation,
 * which wakes and enables components; waking puts them in updateList and enabling queues their
 * Start. Destroy and LoadScene merely record requests, which RunEndOfFrame carries out once the
 * update passes are over. User hooks can re-enter nearly any of this, so state flags are set
 * before a hook is called, and loops go by index or over a snapshot of Refs.
 */
#include "engine/scene/SceneManager.h"

#include <cxxabi.h>

#include <cassert>
#include <cstdlib>
#include <exception>

#include "engine/core/Log.h"
#include "engine/scene/Transform.h"

namespace engine {

SceneManager::SceneManager(FrameLoop& loop)
    : loop(loop),
      active(std::make_unique<Scene>("")),
      persistent(std::make_unique<Scene>("DontDestroyOnLoad")) {
    assert(current == nullptr && "one SceneManager at a time");
    current = this;
    // The unnamed starting scene has no builder to wait for, so it counts as loaded and objects
    // attached to it wake at once.
    active->loaded = true;
    persistent->loaded = true;
    hooks.push_back(loop.AddHook(FramePhase::Update, "scene.update", [this] { RunUpdate(); }));
    hooks.push_back(loop.AddHook(FramePhase::LateUpdate, "scene.lateUpdate", [this] { RunLateUpdate(); }));
    hooks.push_back(loop.AddHook(FramePhase::EndOfFrame, "scene.endOfFrame", [this] { RunEndOfFrame(); }));
}

SceneManager::~SceneManager() {
    // Scenes go first, while current is still set, so OnDisable and OnDestroy hooks can still
    // reach this manager through Current().
    UnloadScene(*active);
    UnloadScene(*persistent);
    active.reset();
    persistent.reset();
    // The frame loop's callbacks capture this, so they must be gone before the manager is.
    for (auto id : hooks) loop.RemoveHook(id);
    current = nullptr;
}

namespace {

std::string Demangled(const char* name) {
    int status = 0;
    // The demangler allocates its result with malloc, hence the free below; on failure the raw
    // name is used instead.
    char* out = abi::__cxa_demangle(name, nullptr, nullptr, &status);
    std::string result = status == 0 && out ? out : name;
    std::free(out);
    return result;
}

}  // namespace

// --- hooks -------------------------------------------------------------------------------------------------

template <typename Hook>
void SceneManager::CallHook(Component& c, const char* hookName, Hook hook) {
    // A throwing hook must not take the frame down with it: log it against its object and go on.
    try {
        hook();
    } catch (const std::exception& e) {
        Log::Format("Exception in {}.{} on '{}': {}", Demangled(c.typeName), hookName, c.GetName(), e.what());
    } catch (...) {
        Log::Format("Exception in {}.{} on '{}'", Demangled(c.typeName), hookName, c.GetName());
    }
}

void SceneManager::WakeComponent(Component& c) {
    // Set before Awake runs, so a refresh triggered from inside Awake does not wake the component
    // a second time.
    c.awoken = true;
    // The slot is the index the push below will fill: with 3 entries in the list, this component
    // gets slot 3. RemoveFromUpdateList depends on it.
    c.updateSlot = updateList.size();
    updateList.push_back(&c);
    CallHook(c, "Awake", [&] { c.Awake(); });
}

void SceneManager::EnableComponent(Component& c) {
    c.enableCalled = true;
    // startQueued keeps a component that is switched on, off and on again before its Start from
    // being queued twice.
    if (!c.started && !c.startQueued) {
        c.startQueued = true;
        startQueue.emplace_back(&c);
    }
    CallHook(c, "OnEnable", [&] { c.OnEnable(); });
}

void SceneManager::DisableComponent(Component& c) {
    c.enableCalled = false;
    // Cancels work tied to the enabled period before OnDisable runs, so the hook already sees it
    // cancelled.
    if (c.disableSource) {
        c.disableSource->Cancel();
        c.disableSource.reset();  // the next request after re-enabling gets a fresh token
    }
    CallHook(c, "OnDisable", [&] { c.OnDisable(); });
}

void SceneManager::RemoveFromUpdateList(Component& c) {
    // SIZE_MAX marks a component that is not in the list, which makes a repeated removal harmless.
    if (c.updateSlot == SIZE_MAX) return;
    size_t slot = c.updateSlot;
    // The last entry fills the gap, so removal is O(1) but does not keep update order. With [A, B,
    // C, D], removing B gives [A, D, C] and D's slot becomes 1.
    Component* last = updateList.back();
    updateList[slot] = last;
    last->updateSlot = slot;
    updateList.pop_back();
    // Must come after the swap: when c is itself the last entry, the line above that moves the
    // slot has just written to c.
    c.updateSlot = SIZE_MAX;
}

void SceneManager::RefreshComponent(Component& c) {
    GameObject& g = c.GetGameObject();
    if (!g.activeInHierarchy || c.destroyed) return;
    // Awake does not depend on the enabled flag: a disabled component on an active object is woken
    // but gets no OnEnable.
    if (!c.awoken) WakeComponent(c);
    // Activity and destruction are tested again because Awake may have switched the object off or
    // destroyed the component; enableCalled is tested because Awake may have led to OnEnable
    // already.
    if (g.activeInHierarchy && c.enabled && !c.enableCalled && !c.destroyed) EnableComponent(c);
}

void SceneManager::OnComponentEnabledChanged(Component& c) {
    // Compares the flag with what the hooks were last told, so setting enabled to the value it
    // already has calls nothing.
    if (c.enabled && !c.enableCalled && c.GetGameObject().activeInHierarchy)
        EnableComponent(c);
    else if (!c.enabled && c.enableCalled)
        DisableComponent(c);
}

void SceneManager::RefreshActivation(GameObject& g) {
    // A child follows its parent; a root follows its scene, so objects stay asleep while a builder
    // runs. A detached root has neither and stays inactive.
    bool want = g.activeSelf && (g.parent ? g.parent->activeInHierarchy : (g.scene && g.scene->loaded));
    // No change here means the children's inherited state has not changed either, so the walk
    // stops.
    if (want == g.activeInHierarchy) return;
    // Stored before the hooks run, so they see the new state and a nested call can flip it, which
    // the loop below checks for.
    g.activeInHierarchy = want;
    // By index: a hook may add components; those are handled by AdoptComponent itself.
    for (size_t i = 0; i < g.components.size(); ++i) {
        Component& c = *g.components[i];
        if (want) {
            if (!g.activeInHierarchy) break;  // a hook switched the object off again
            RefreshComponent(c);
        } else if (c.enableCalled) {
            DisableComponent(c);
        }
    }
    // Hooks may reparent or create children: walk a snapshot and skip what moved away.
    std::vector<Ref<GameObject>> snapshot;
    snapshot.reserve(g.children.size());
    for (const auto& child : g.children) snapshot.emplace_back(child.get());
    for (auto& ref : snapshot)
        if (GameObject* child = ref.Get(); child && child->parent == &g) RefreshActivation(*child);
}

// --- frame phases ------------------------------------------------------------------------------------------

void SceneManager::RunUpdate() {
    // Start runs for everything enabled since the last frame, before any Update of this frame.
    for (size_t i = 0; i < startQueue.size(); ++i) {
        // Looked up by index on each pass, because a Start hook may enable more components and
        // make the queue reallocate. Those additions still get their Start in this same loop.
        Component* c = startQueue[i].Get();
        if (!c) continue;
        // Cleared even when Start is skipped below. A component disabled before its first frame is
        // then queued again by its next OnEnable.
        c->startQueued = false;
        if (c->started || !c->enableCalled || c->destroyed) continue;
        c->started = true;
        CallHook(*c, "Start", [&] { c->Start(); });
    }
    startQueue.clear();
    // Components woken during this pass wait for the next frame.
    const size_t count = updateList.size();
    // The second bound matters when a hook removes entries and the list becomes shorter than the
    // count taken above.
    for (size_t i = 0; i < count && i < updateList.size(); ++i) {
        Component* c = updateList[i];
        if (c->started && c->enableCalled && !c->destroyed) CallHook(*c, "Update", [&] { c->Update(); });
    }
}

void SceneManager::RunLateUpdate() {
    // A component first started in this frame's Update phase also gets LateUpdate in the same
    // frame.
    const size_t count = updateList.size();
    for (size_t i = 0; i < count && i < updateList.size(); ++i) {
        Component* c = updateList[i];
        if (c->started && c->enableCalled && !c->destroyed)
            CallHook(*c, "LateUpdate", [&] { c->LateUpdate(); });
    }
}

void SceneManager::RunEndOfFrame() {
    // Queued destroys finish first, so objects already marked for removal get their hooks before a
    // scene change tears down the rest.
    FlushDestroys();
    if (!pendingScene.empty()) {
        // The name is taken out before the swap, so a LoadScene call made by a hook during the
        // swap is kept for the next frame rather than wiped.
        std::string name = std::move(pendingScene);
        pendingScene.clear();
        ReplaceActiveScene(name);
    }
    // Async loads requested last frame happen now; those requested this frame wait one more frame.
    if (!pendingAsync.empty()) {
        // A copy of the shared pointer, which keeps the operation alive after it leaves the queue
        // and while its listeners run.
        auto due = pendingAsync.front();
        if (due->done) {
            pendingAsync.erase(pendingAsync.begin());
        } else if (Time::FrameCount() > asyncRequestFrame) {
            pendingAsync.erase(pendingAsync.begin());
            ReplaceActiveScene(due->sceneName);
            // Set before the event fires, so listeners find IsDone() true.
            due->done = true;
            due->completed.Invoke();
            asyncRequestFrame = Time::FrameCount();
        }
    }
}

// --- scenes ------------------------------------------------------------------------------------------------

void SceneManager::RegisterScene(const std::string& name, SceneBuilder builder) {
    builders[name] = std::move(builder);
}

void SceneManager::LoadScene(const std::string& name) {
    if (!HasScene(name)) {
        Log::Format("SceneManager::LoadScene: scene '{}' is not registered", name);
        return;
    }
    // A single name is held, so the last of several calls in a frame wins.
    pendingScene = name;
}

std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    auto op = std::make_shared<SceneLoadOperation>(name);
    if (!HasScene(name)) {
        Log::Format("SceneManager::LoadSceneAsync: scene '{}' is not registered", name);
        // An unknown scene yields an operation that is already done, so code polling IsDone() does
        // not wait forever.
        op->done = true;
        return op;
    }
    // The stamp is set just for the head of the queue. Resetting it on later requests would push
    // back a load that is already waiting.
    if (pendingAsync.empty()) asyncRequestFrame = Time::FrameCount();
    pendingAsync.push_back(op);
    return op;
}

void SceneManager::LoadSceneImmediate(const std::string& name) {
    if (!HasScene(name)) {
        Log::Format("SceneManager::LoadSceneImmediate: scene '{}' is not registered", name);
        return;
    }
    ReplaceActiveScene(name);
}

void SceneManager::ReplaceActiveScene(const std::string& name) {
    UnloadScene(*active);
    active = std::make_unique<Scene>(name);
    try {
        // The old scene is already gone by now, so if the builder throws, the new scene stays
        // active with whatever was built up to that point.
        builders.at(name)(*active);
    } catch (const std::exception& e) {
        Log::Format("Exception while building scene '{}': {}", name, e.what());
    }
    // Only now does anything built above wake, so builders set every field before Awake.
    active->loaded = true;
    // Objects the builder kept across loads went to the persistent scene before it was done; they wake now,
    // before the scene's own objects, which may reach them.
    std::vector<Ref<GameObject>> roots;
    // Refs rather than pointers, because waking one root may destroy or move another.
    for (const auto& root : persistent->roots) roots.emplace_back(root.get());
    for (const auto& root : active->roots) roots.emplace_back(root.get());
    for (auto& ref : roots)
        if (GameObject* g = ref.Get()) RefreshActivation(*g);
    sceneLoaded.Invoke(*active);
}

void SceneManager::UnloadScene(Scene& scene) {
    sceneUnloading.Invoke(scene);
    std::vector<Ref<GameObject>> roots;
    for (const auto& root : scene.roots) roots.emplace_back(root.get());
    // Hooks run across the whole scene before anything is freed, so an OnDestroy can still reach
    // objects under other roots.
    for (auto& ref : roots)
        if (GameObject* g = ref.Get()) RunDestroyHooks(*g);
    scene.roots.clear();
    scene.loaded = false;
}

// --- objects -----------------------------------------------------------------------------------------------

GameObject& SceneManager::Attach(std::unique_ptr<GameObject> root, Transform* parent,
                                 bool worldPositionStays) {
    assert(root && root->parent == nullptr && root->scene == nullptr);
    GameObject& g = *root;
    Transform& t = g.GetTransform();
    if (parent) {
        // A detached root has no parent, so its local pose is its world pose; it is read before
        // linking and converted back afterwards.
        Vector3 worldPos = t.GetLocalPosition();
        Quaternion worldRot = t.GetLocalRotation();
        GameObject& p = parent->GetGameObject();
        g.parent = &p;
        p.children.push_back(std::move(root));
        if (worldPositionStays) {
            t.SetPosition(worldPos);
            t.SetRotation(worldRot);
        }
    } else {
        g.scene = active.get();
        active->roots.push_back(std::move(root));
    }
    // MarkDirty stops at a transform that is already dirty. Clearing the flag makes it pass
    // through to the children, whose cached matrices predate the new parent.
    t.worldDirty = false;
    t.MarkDirty();
    // Comes last, so Awake sees the final parent, scene and pose.
    RefreshActivation(g);
    return g;
}

std::unique_ptr<GameObject> SceneManager::CloneDetached(const GameObject& original) {
    CloneMap map;
    std::vector<Component*> clones;
    // The lambda receives itself as an argument because it recurses. Copies have no scene yet, so
    // nothing in them is active until Attach.
    auto cloneTree = [&](auto& self, const GameObject& src) -> std::unique_ptr<GameObject> {
        auto copy = std::make_unique<GameObject>(src.name);
        copy->activeSelf = src.activeSelf;
        Transform& t = copy->GetTransform();
        t.localPosition = src.transform->localPosition;
        t.localRotation = src.transform->localRotation;
        t.localScale = src.transform->localScale;
        // Records original and copy as a pair, for the remapping at the end.
        map.Add(src, *copy);
        map.Add(*src.transform, t);
        // Starts at 1 because the new GameObject already has its Transform, whose pose was copied
        // above.
        for (size_t i = 1; i < src.components.size(); ++i) {
            const Component& c = *src.components[i];
            if (c.destroyed) continue;
            std::unique_ptr<Component> cc = c.cloner ? c.cloner(c) : nullptr;
            if (!cc) {
                Log::Format("Instantiate: {} on '{}' cannot be copied; the clone goes without it",
                            Demangled(c.typeName), src.name);
                continue;
            }
            Component& added = copy->AdoptComponent(std::move(cc), c.typeName, c.cloner);
            map.Add(c, added);
            clones.push_back(&added);
        }
        for (const auto& child : src.children) {
            auto childCopy = self(self, *child);
            childCopy->parent = copy.get();
            copy->children.push_back(std::move(childCopy));
        }
        return copy;
    };
    auto root = cloneTree(cloneTree, original);
    root->name += "(Clone)";
    // Runs after the full tree is copied, so a component on the parent can be pointed at the copy
    // of a child that was cloned after it.
    for (Component* c : clones) c->RemapReferences(map);
    return root;
}

GameObject& SceneManager::Instantiate(const GameObject& original, Transform* parent,
                                      bool worldPositionStays) {
    auto copy = CloneDetached(original);
    // A root clone, or one asked to keep its world pose, starts where the original stands in the world.
    if (!parent || worldPositionStays) {
        // Attach treats the local pose of a detached root as its world pose. With a parent and no
        // worldPositionStays, the copy keeps the original's local pose instead.
        copy->GetTransform().SetLocalPosition(original.GetTransform().GetPosition());
        copy->GetTransform().SetLocalRotation(original.GetTransform().GetRotation());
    }
    return Attach(std::move(copy), parent, worldPositionStays);
}

void SceneManager::Destroy(GameObject& object) {
    // The flag keeps the object from being queued twice. The object itself lives on until the
    // flush at the end of the frame.
    if (object.destroyQueued) return;
    object.destroyQueued = true;
    destroyObjects.emplace_back(&object);
}

void SceneManager::Destroy(Component& component) {
    if (&component == &component.GetTransform()) {
        Log::Format("Destroy: the Transform of '{}' cannot be removed; destroy the GameObject instead",
                    component.GetName());
        return;
    }
    if (component.destroyQueued) return;
    component.destroyQueued = true;
    destroyComponents.emplace_back(&component);
}

void SceneManager::DontDestroyOnLoad(GameObject& object) {
    if (object.parent) {
        Log::Format("DontDestroyOnLoad only works for root objects; '{}' has a parent", object.name);
        return;
    }
    Scene* from = object.scene;
    // A detached object has no scene list to move from, and one already in the persistent scene
    // has nothing to do.
    if (!from || from == persistent.get()) return;
    for (auto it = from->roots.begin(); it != from->roots.end(); ++it)
        if (it->get() == &object) {
            // Ownership is taken out before the erase, which would otherwise delete the object.
            auto owned = std::move(*it);
            from->roots.erase(it);
            object.scene = persistent.get();
            persistent->roots.push_back(std::move(owned));
            return;
        }
}

void SceneManager::MarkDestroyed(Component& c) {
    c.destroyed = true;
    if (c.destroySource) c.destroySource->Cancel();
}

void SceneManager::RunDestroyHooks(GameObject& g) {
    for (size_t i = 0; i < g.components.size(); ++i) {
        Component& c = *g.components[i];
        // Skips components that were already destroyed, so OnDestroy is not called on them again.
        if (c.destroyed) continue;
        // The order is OnDisable, the destroyed flag with its cancellation, OnDestroy, then
        // leaving the update list. Memory is freed later by the caller.
        if (c.enableCalled) DisableComponent(c);
        MarkDestroyed(c);
        // A component that never woke gets no OnDestroy, which keeps the two hooks paired.
        if (c.awoken) CallHook(c, "OnDestroy", [&] { c.OnDestroy(); });
        RemoveFromUpdateList(c);
    }
    g.activeInHierarchy = false;
    std::vector<Ref<GameObject>> snapshot;
    for (const auto& child : g.children) snapshot.emplace_back(child.get());
    for (auto& ref : snapshot)
        if (GameObject* child = ref.Get()) RunDestroyHooks(*child);
}

void SceneManager::DestroyComponentNow(Component& c) {
    if (c.destroyed) return;
    if (c.enableCalled) DisableComponent(c);
    MarkDestroyed(c);
    if (c.awoken) CallHook(c, "OnDestroy", [&] { c.OnDestroy(); });
    RemoveFromUpdateList(c);
    auto& list = c.GetGameObject().components;
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->get() == &c) {
            // Deletes the component, so c and the iterator are invalid from here on and the
            // function must return.
            list.erase(it);
            return;
        }
}

void SceneManager::DestroyNow(GameObject& g) {
    RunDestroyHooks(g);
    auto* owner = g.parent ? &g.parent->children : (g.scene ? &g.scene->roots : nullptr);
    if (!owner) return;  // a detached root belongs to whoever holds it
    for (auto it = owner->begin(); it != owner->end(); ++it)
        if (it->get() == &g) {
            // Held in a local so the erase finishes on the sibling list before the object's
            // destructor starts.
            auto doomed = std::move(*it);
            owner->erase(it);
            return;  // freed here, with its children
        }
}

void SceneManager::FlushDestroys() {
    // OnDestroy may destroy more: keep going until nothing is queued.
    while (!destroyComponents.empty() || !destroyObjects.empty()) {
        // Swapping leaves an empty queue for hooks to add to while the scratch list is walked, so
        // the walk is not disturbed by reallocation.
        std::swap(destroyComponents, destroyScratchComponents);
        for (auto& ref : destroyScratchComponents)
            if (Component* c = ref.Get()) DestroyComponentNow(*c);
        destroyScratchComponents.clear();
        std::swap(destroyObjects, destroyScratchObjects);
        for (auto& ref : destroyScratchObjects)
            if (GameObject* g = ref.Get()) DestroyNow(*g);
        destroyScratchObjects.clear();
    }
}

}  // namespace engine
