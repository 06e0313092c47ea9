/*
 * Records an object's path as timed points: each LateUpdate first drops the expired ones, then may
 * add the current position. Enabling clears old points before joining the list behind All();
 * disabling leaves that list but keeps the points.
 */
#include "engine/render/TrailRenderer.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {
RenderList<TrailRenderer>& Trails() {
    static RenderList<TrailRenderer> list;
    return list;
}
const std::shared_ptr<Material>& DefaultTrailMaterial() {
    // Built on first use and shared by every trail without a material of its own, so a change made
    // through GetMaterial shows on them all.
    static std::shared_ptr<Material> m = [] {
        auto mat = Material::Create(Color::White(), ShadingModel::Unlit);
        mat->SetBlendMode(BlendMode::AlphaBlend);
        mat->SetRenderQueue(Material::QueueTransparent);
        mat->SetDoubleSided(true);
        return mat;
    }();
    return m;
}
}  // namespace

TrailRenderer::TrailRenderer() : material(DefaultTrailMaterial()) {}

const RenderList<TrailRenderer>& TrailRenderer::All() {
    return Trails();
}

void TrailRenderer::SetMaterial(std::shared_ptr<Material> m) {
    material = m ? std::move(m) : DefaultTrailMaterial();
}

void TrailRenderer::OnEnable() {
    points.clear();
    points.reserve(64);
    Trails().Add(this, slot);
}

void TrailRenderer::OnDisable() {
    Trails().Remove(slot);
}

void TrailRenderer::LateUpdate() {
    const double now = Time::TimeSinceStart();
    // Points are in birth order, so the expired ones are a prefix.
    auto firstAlive = std::find_if(points.begin(), points.end(),
                                   [&](const Point& p) { return now - p.birth < static_cast<double>(time); });
    points.erase(points.begin(), firstAlive);
    if (!emitting) return;
    Vector3 head = GetTransform().GetPosition();
    // Distance is measured from the last recorded point, so slow movement adds up: at 0.04 per
    // frame and a minimum of 0.1, the third frame records a point.
    if (points.empty() || Vector3::Distance(points.back().position, head) >= minVertexDistance)
        points.push_back({head, now});
}

}  // namespace engine
