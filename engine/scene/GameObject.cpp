/*
 * Builds and frees scene nodes, leaving lifecycle work to the current SceneManager. A node starts
 * detached with its Transform already in place, and Create hands it to Attach, which places it.
 * Activation changes and new components are recorded here first, then the manager is asked to
 * refresh.
 */
#include "engine/scene/GameObject.h"

#include <cassert>

#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"

namespace engine {

GameObject& GameObject::Create(std::string name, Transform* parent) {
    SceneManager* sm = SceneManager::Current();
    assert(sm && "GameObject::Create needs a SceneManager; build prefabs with NewDetached");
    return sm->Attach(NewDetached(std::move(name)), parent, false);
}

std::unique_ptr<GameObject> GameObject::NewDetached(std::string name) {
    return std::make_unique<GameObject>(std::move(name));
}

GameObject::GameObject(std::string name) : name(std::move(name)) {
    auto t = std::make_unique<Transform>();
    transform = t.get();
    AdoptComponent(std::move(t), "Transform", nullptr);
}

GameObject::~GameObject() {
    // Children before components, and the Transform last: hooks have run already, this only frees.
    children.clear();
    SceneManager* sm = SceneManager::Current();
    while (!components.empty()) {
        Component* c = components.back().get();
        // The manager's update list refers to this component, so the entry must go before pop_back
        // frees it.
        if (sm && c->updateSlot != SIZE_MAX) sm->RemoveFromUpdateList(*c);
        components.pop_back();
    }
}

Scene* GameObject::GetScene() const {
    // Only roots carry a scene pointer, so the walk goes to the top first.
    const GameObject* g = this;
    while (g->parent) g = g->parent;
    return g->scene;
}

void GameObject::SetActive(bool value) {
    if (activeSelf == value) return;
    activeSelf = value;
    if (SceneManager* sm = SceneManager::Current()) sm->RefreshActivation(*this);
}

Component& GameObject::AdoptComponent(std::unique_ptr<Component> component, const char* typeName,
                                      Component::Cloner cloner) {
    Component& c = *component;
    c.owner = this;
    c.typeName = typeName;
    c.cloner = cloner;
    components.push_back(std::move(component));
    // False while the constructor adopts the Transform, so building a detached object triggers no
    // refresh.
    if (activeInHierarchy)
        if (SceneManager* sm = SceneManager::Current()) sm->RefreshComponent(c);
    return c;
}

}  // namespace engine
