#pragma once
// A named node of a scene: a Transform, components and child objects, all owned by it.
// Roots are owned by their Scene; children by their parent. Create objects with GameObject::Create (into the
// active scene or under a parent) or GameObject::NewDetached (a prefab being built; SceneManager::Attach
// takes it into a scene). Destroy is deferred to the end of the frame. Main thread only.
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {

class Scene;
class Transform;

class GameObject final : public Object {
  public:
    // A new object under parent, or a root of the active scene when parent is null.
    static GameObject& Create(std::string name, Transform* parent = nullptr);
    // A new object outside every scene: no lifecycle hook runs until SceneManager::Attach.
    static std::unique_ptr<GameObject> NewDetached(std::string name);

    explicit GameObject(std::string name);
    ~GameObject() override;
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    // --- identity
    const std::string& GetName() const { return name; }
    void SetName(std::string value) { name = std::move(value); }
    Transform& GetTransform() const { return *transform; }
    // The scene of its root; null while detached.
    Scene* GetScene() const;

    // --- activation
    bool IsActiveSelf() const { return activeSelf; }
    bool IsActiveInHierarchy() const { return activeInHierarchy; }
    void SetActive(bool value);

    // --- components
    template <typename T, typename... Args>
    T& AddComponent(Args&&... args);
    template <typename T>
    T* GetComponent() const;
    template <typename T>
    std::vector<T*> GetComponents() const;
    // Searches this object, then its children depth first; inactive ones only when asked.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <typename T>
    T* GetComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& Components() const { return components; }

    // --- hierarchy (children in sibling order)
    const std::vector<std::unique_ptr<GameObject>>& Children() const { return children; }
    GameObject* GetParent() const { return parent; }

    bool IsDestroyQueued() const { return destroyQueued; }

  private:
    friend class Transform;
    friend class SceneManager;
    friend class Scene;
    friend class Component;

    Component& AdoptComponent(std::unique_ptr<Component> component, const char* typeName,
                              Component::Cloner cloner);

    std::string name;
    Transform* transform = nullptr;  // components[0]
    std::vector<std::unique_ptr<Component>> components;
    std::vector<std::unique_ptr<GameObject>> children;
    GameObject* parent = nullptr;
    Scene* scene = nullptr;  // set on roots only
    bool activeSelf = true;
    bool activeInHierarchy = false;
    bool destroyQueued = false;
};

// ---------------------------------------------------------------------------------------------------------

namespace detail {
template <typename T>
std::unique_ptr<Component> CloneAs(const Component& c) {
    if constexpr (std::is_copy_constructible_v<T>) {
        return std::make_unique<T>(static_cast<const T&>(c));
    } else {
        return nullptr;
    }
}
}  // namespace detail

template <typename T, typename... Args>
T& GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent takes Component types");
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *component;
    Component::Cloner cloner = std::is_copy_constructible_v<T> ? &detail::CloneAs<T> : nullptr;
    AdoptComponent(std::move(component), typeid(T).name(), cloner);
    return ref;
}

template <typename T>
T* GameObject::GetComponent() const {
    for (const auto& c : components)
        if (!c->destroyed)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <typename T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components)
        if (!c->destroyed)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

template <typename T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeSelf) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (const auto& child : children)
        if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <typename T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeSelf) return out;
    for (T* t : GetComponents<T>()) out.push_back(t);
    for (const auto& child : children)
        for (T* t : child->GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
    return out;
}

template <typename T>
T* GameObject::GetComponentInParent() const {
    for (const GameObject* g = this; g != nullptr; g = g->parent)
        if (T* t = g->GetComponent<T>()) return t;
    return nullptr;
}

template <typename T>
T* Component::GetComponent() const {
    return owner->GetComponent<T>();
}
template <typename T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return owner->GetComponentInChildren<T>(includeInactive);
}
template <typename T>
T* Component::GetComponentInParent() const {
    return owner->GetComponentInParent<T>();
}

}  // namespace engine
