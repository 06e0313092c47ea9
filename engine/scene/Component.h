#pragma once
// Behaviour attached to a GameObject; owned by it and destroyed with it.
//
// Lifecycle, in this order for each component:
//   Awake      once, when its object is first active in a loaded scene (after a builder has set its fields)
//   OnEnable   each time it becomes enabled while its object is active in the hierarchy
//   Start      once, in the Update phase of the frame after it was first enabled, before its first Update
//   Update / LateUpdate   each frame while enabled and active, once started
//   OnDisable  each time it stops being enabled-and-active (including before OnDestroy)
//   OnDestroy  once, at the end of the frame Destroy was called in (only if Awake ran)
// A subclass's hook replaces the base's; bases declare no hook of their own.
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/CloneMap.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "engine/task/CancellationToken.h"
#include "engine/task/CancellationTokenSource.h"

namespace engine {

class GameObject;
class Transform;
class SceneManager;

class Component : public Object {
  public:
    Component() = default;
    Component(const Component& other);
    Component& operator=(const Component&) = delete;
    ~Component() override;

    GameObject& GetGameObject() const { return *owner; }
    Transform& GetTransform() const;
    const std::string& GetName() const;

    bool IsEnabled() const { return enabled; }
    void SetEnabled(bool value);
    bool IsActiveAndEnabled() const;

    // Cancelled just before OnDestroy: flows this component owns end with it.
    CancellationToken GetDestroyCancellationToken();
    // Cancelled just before each OnDisable; a fresh one after the next OnEnable.
    CancellationToken GetDisableCancellationToken();

    template <typename T>
    T* GetComponent() const;
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    T* GetComponentInParent() const;

  protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // After Instantiate: point Refs that named objects of the original hierarchy at their clones.
    virtual void RemapReferences(const CloneMap&) {}

  private:
    friend class GameObject;
    friend class SceneManager;
    using Cloner = std::unique_ptr<Component> (*)(const Component&);

    GameObject* owner = nullptr;  // set by GameObject::AddComponent; the owner outlives its components
    Cloner cloner = nullptr;      // null when the concrete type cannot be copied
    const char* typeName = "";
    bool enabled = true;
    bool awoken = false;
    bool enableCalled = false;  // OnEnable ran and OnDisable has not
    bool started = false;
    bool startQueued = false;
    bool destroyQueued = false;
    bool destroyed = false;
    std::size_t updateSlot = SIZE_MAX;                       // index in the SceneManager's update list
    std::unique_ptr<CancellationTokenSource> destroySource;  // made on first request
    std::unique_ptr<CancellationTokenSource> disableSource;
};

}  // namespace engine

// GameObject.h defines the member templates above once GameObject is complete.
#include "engine/scene/GameObject.h"
