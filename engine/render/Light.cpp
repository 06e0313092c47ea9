/*
 * Keeps enabled lights in one shared list and picks the main light from its front.
 */
#include "engine/render/Light.h"

#include "engine/scene/Transform.h"

namespace engine {

namespace {
// Built on first call, so it exists before any light is added.
RenderList<Light>& Lights() {
    static RenderList<Light> list;
    return list;
}
}  // namespace

Light* Light::Main() {
    return Lights().Items().empty() ? nullptr : Lights().Items().front();
}

Vector3 Light::GetDirection() const {
    return GetTransform().Forward();
}

void Light::OnEnable() {
    Lights().Add(this, slot);
}

void Light::OnDisable() {
    Lights().Remove(slot);
}

}  // namespace engine
