/*
 * Keeps two meshes per element: a local one filled by OnPopulateMesh and a world one transformed
 * from it. The colour setters only raise meshDirty; the work waits for UpdateWorldMesh, which
 * tells its caller whether the world mesh changed.
 */
#include "engine/ui/Graphic.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// The copy leaves out the tint and both meshes, so a clone starts white-tinted and dirty and
// builds its own on its first update.
Graphic::Graphic(const Graphic& other)
    : Component(other), color(other.color), raycastTarget(other.raycastTarget) {}

void Graphic::SetColor(const Color& value) {
    if (value == color) return;
    color = value;
    meshDirty = true;
}

void Graphic::SetTint(const Color& value) {
    if (value == tint) return;
    tint = value;
    meshDirty = true;
}

RectTransform& Graphic::GetRectTransform() const {
    if (auto* rt = RectTransform::Of(GetGameObject())) return *rt;
    return GetGameObject().AddComponent<RectTransform>();
}

Canvas* Graphic::GetCanvas() const {
    for (const GameObject* g = &GetGameObject(); g; g = g->GetParent())
        if (Canvas* c = g->GetComponent<Canvas>(); c && c->IsActiveAndEnabled()) return c;
    return nullptr;
}

bool Graphic::UpdateWorldMesh() {
    const RectTransform& rt = GetRectTransform();
    const Rect rect = rt.GetRect();
    const Transform& t = GetTransform();
    bool rebuilt = false;
    if (meshDirty || rect != lastRect) {
        localMesh.Clear();
        OnPopulateMesh(localMesh, rect);
        meshDirty = false;
        lastRect = rect;
        rebuilt = true;
    }
    // A freshly built local mesh must be transformed even when the transform's version has not
    // moved, hence both tests.
    if (!rebuilt && t.GetVersion() == transformVersion) return false;
    const Matrix4x4& m = t.LocalToWorldMatrix();
    transformVersion = t.GetVersion();
    localMesh.TransformInto(m, worldMesh);
    return true;
}

}  // namespace engine
