/*
 * Keeps the list of enabled canvases, finds which canvas above governs each one, builds sort keys,
 * and sizes and places root canvases. The walks up the hierarchy run afresh on each call and skip
 * inactive or disabled canvases, so a nested canvas can become a root when its parent is switched
 * off. Render mode, camera, plane distance and scale are read from the root, while layer, order
 * and creation index come from the sorting canvas.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SortingLayer.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {
RenderList<Canvas> canvases;
std::uint64_t nextCreationIndex = 1;

// Writes only on a change: a write bumps the transform's version and every graphic below would rebuild.
void PlaceTransform(Transform& t, const Vector3& position, const Quaternion& rotation, float scale) {
    // Without a parent, local and world values are the same, so the local ones serve.
    const bool root = t.GetParent() == nullptr;
    if (root ? t.GetLocalPosition() != position : t.GetPosition() != position) {
        if (root)
            t.SetLocalPosition(position);
        else
            t.SetPosition(position);
    }
    if (root ? t.GetLocalRotation() != rotation : t.GetRotation() != rotation) {
        if (root)
            t.SetLocalRotation(rotation);
        else
            t.SetRotation(rotation);
    }
    if (t.GetLocalScale() != Vector3{scale, scale, scale}) t.SetLocalScale({scale, scale, scale});
}
}  // namespace

bool CanvasSortKey::operator<(const CanvasSortKey& o) const {
    if (modeRank != o.modeRank) return modeRank < o.modeRank;
    if (cameraDepth != o.cameraDepth) return cameraDepth < o.cameraDepth;
    if (layer != o.layer) return layer < o.layer;
    if (order != o.order) return order < o.order;
    // Reversed on purpose: a plane at 100 sorts before one at 50, so the nearer one is drawn over
    // it.
    if (planeDistance != o.planeDistance) return planeDistance > o.planeDistance;
    return creation < o.creation;
}

const RenderList<Canvas>& Canvas::All() {
    return canvases;
}

void Canvas::ForceUpdateCanvases() {
    if (UiSystem* ui = UiSystem::Current()) ui->UpdateCanvases();
}

void Canvas::Awake() {
    creationIndex = nextCreationIndex++;
    if (!RectTransform::Of(GetGameObject())) GetGameObject().AddComponent<RectTransform>();
}

void Canvas::OnEnable() {
    canvases.Add(this, slot);
    if (IsRootCanvas()) PlaceRoot();
}

void Canvas::OnDisable() {
    canvases.Remove(slot);
    // The elements hold raw pointers to graphics, which may be destroyed while this canvas is off.
    elements.clear();
    previousElements.clear();
}

const std::string& Canvas::GetSortingLayerName() const {
    return SortingLayer::NameOf(sortingLayer);
}

void Canvas::SetSortingLayerName(std::string_view name) {
    int layer = SortingLayer::Find(name);
    if (layer < 0) {
        Log::Format("Canvas '{}': no sorting layer '{}'; keeping '{}'", GetName(), name,
                    GetSortingLayerName());
        return;
    }
    sortingLayer = layer;
}

bool Canvas::IsRootCanvas() const {
    for (const GameObject* g = GetGameObject().GetParent(); g; g = g->GetParent())
        if (const Canvas* c = g->GetComponent<Canvas>(); c && c->IsActiveAndEnabled()) return false;
    return true;
}

Canvas& Canvas::GetRootCanvas() {
    Canvas* root = this;
    // No early exit: each enabled canvas found replaces the last, so the outermost wins.
    for (const GameObject* g = GetGameObject().GetParent(); g; g = g->GetParent())
        if (Canvas* c = g->GetComponent<Canvas>(); c && c->IsActiveAndEnabled()) root = c;
    return *root;
}

Canvas& Canvas::GetSortingCanvas() {
    if (IsSortingCanvas()) return *this;
    // A canvas that gets here has an enabled one above it, and the topmost of those is a root,
    // which counts as sorting, so the walk finds one.
    for (const GameObject* g = GetGameObject().GetParent(); g; g = g->GetParent())
        if (Canvas* c = g->GetComponent<Canvas>(); c && c->IsActiveAndEnabled() && c->IsSortingCanvas())
            return *c;
    return *this;
}

Camera* Canvas::GetEventCamera() {
    Canvas& root = GetRootCanvas();
    if (root.renderMode != RenderMode::ScreenSpaceCamera) return nullptr;
    Camera* cam = root.worldCamera.Get();
    return cam && cam->IsActiveAndEnabled() ? cam : nullptr;
}

float Canvas::GetScaleFactor() {
    return GetRootCanvas().scaleFactor;
}

CanvasSortKey Canvas::GetSortKey() {
    CanvasSortKey key;
    Canvas& root = GetRootCanvas();
    // Without a camera the key keeps rank 1 and zero depth and distance, so overlays are compared
    // by layer, order and age alone.
    if (Camera* cam = GetEventCamera()) {
        key.modeRank = 0;
        key.cameraDepth = cam->GetDepth();
        key.planeDistance = root.planeDistance;
    }
    Canvas& sorting = GetSortingCanvas();
    key.layer = sorting.sortingLayer;
    key.order = sorting.sortingOrder;
    key.creation = sorting.creationIndex;
    return key;
}

void Canvas::PlaceRoot() {
    auto* rt = RectTransform::Of(GetGameObject());
    if (!rt) return;
    Camera* cam = GetEventCamera();
    const float w = static_cast<float>(cam ? cam->GetPixelWidth() : Screen::Width());
    const float h = static_cast<float>(cam ? cam->GetPixelHeight() : Screen::Height());
    const CanvasScaler* scaler = GetComponent<CanvasScaler>();
    scaleFactor = scaler ? scaler->ComputeScaleFactor(w, h) : 1.0f;
    // Written as a negation so that NaN also falls back to 1; the size below divides by this
    // value.
    if (!(scaleFactor > 0)) scaleFactor = 1;
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetPivot({0.5f, 0.5f});
    // The transform's scale multiplies this back: 2160 pixels at factor 2 give 1080 units, each
    // drawn 2 pixels wide.
    rt->SetSizeDelta({w / scaleFactor, h / scaleFactor});
    Transform& t = GetTransform();
    if (!cam) {
        PlaceTransform(t, {w * 0.5f, h * 0.5f, 0}, Quaternion::Identity(), scaleFactor);
        return;
    }
    const Transform& ct = cam->GetTransform();
    // The height the camera sees at planeDistance, in world units. The rectangle is h /
    // scaleFactor units high, so a scale of worldHeight * scaleFactor / h makes it fill the view.
    // With orthographic size 5, h = 1920 and factor 2, 960 units times 20 / 1920 is 10, the full
    // height.
    const float worldHeight =
        cam->IsOrthographic() ? 2 * cam->GetOrthographicSize()
                              : 2 * planeDistance * std::tan(cam->GetFieldOfView() * 0.5f * Mathf::Deg2Rad);
    PlaceTransform(t, ct.GetPosition() + ct.Forward() * planeDistance, ct.GetRotation(),
                   worldHeight * scaleFactor / h);
}

}  // namespace engine
