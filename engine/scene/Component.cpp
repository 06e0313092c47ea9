#include "engine/scene/Component.h"

#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"

namespace engine {

Component::Component(const Component& other) : Object(other), enabled(other.enabled) {}

Component::~Component() {
    // A component freed without the lifecycle (a detached prefab) still ends the flows it owns.
    if (destroySource) destroySource->Cancel();
    if (disableSource) disableSource->Cancel();
}

CancellationToken Component::GetDestroyCancellationToken() {
    if (!destroySource) {
        destroySource = std::make_unique<CancellationTokenSource>();
        if (destroyed) destroySource->Cancel();
    }
    return destroySource->Token();
}

CancellationToken Component::GetDisableCancellationToken() {
    if (!enableCalled) {
        // Already disabled: a flow started now ends at once, and the next enable starts afresh.
        CancellationTokenSource cancelled;
        cancelled.Cancel();
        return cancelled.Token();
    }
    if (!disableSource) disableSource = std::make_unique<CancellationTokenSource>();
    return disableSource->Token();
}

Transform& Component::GetTransform() const {
    return owner->GetTransform();
}

const std::string& Component::GetName() const {
    return owner->GetName();
}

void Component::SetEnabled(bool value) {
    if (enabled == value) return;
    enabled = value;
    if (owner && awoken && !destroyed)
        if (SceneManager* sm = SceneManager::Current()) sm->OnComponentEnabledChanged(*this);
}

bool Component::IsActiveAndEnabled() const {
    return enableCalled;
}

}  // namespace engine
