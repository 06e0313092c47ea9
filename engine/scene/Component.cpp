#include "engine/scene/Component.h"

#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"

namespace engine {

Component::Component(const Component& other) : Object(other), enabled(other.enabled) {}

Transform& Component::GetTransform() const { return owner->GetTransform(); }

const std::string& Component::GetName() const { return owner->GetName(); }

void Component::SetEnabled(bool value) {
    if (enabled == value) return;
    enabled = value;
    if (owner && awoken && !destroyed)
        if (SceneManager* sm = SceneManager::Current()) sm->OnComponentEnabledChanged(*this);
}

bool Component::IsActiveAndEnabled() const { return enableCalled; }

}  // namespace engine
