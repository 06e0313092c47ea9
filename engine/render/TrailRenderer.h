#pragma once
// Leaves a fading ribbon behind its moving GameObject: a point is recorded whenever the object has moved
// minVertexDistance, and each point lives for `time` seconds (scaled). The ribbon faces the camera and
// narrows from startWidth at the object to endWidth at the tail. A component of a GameObject; enabling it
// starts a fresh trail, so an object placed and then shown leaves no streak from where it was.
#include <memory>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/Material.h"
#include "engine/render/RenderList.h"
#include "engine/scene/Component.h"

namespace engine {

class TrailRenderer : public Component {
  public:
    TrailRenderer();
    static const RenderList<TrailRenderer>& All();

    float time = 0.5f;  // seconds a point lives
    float startWidth = 0.3f;
    float endWidth = 0;
    Color startColor = Color::White();
    Color endColor{1, 1, 1, 0};
    float minVertexDistance = 0.1f;
    bool emitting = true;  // while false, no new points are added and old ones still fade

    const std::shared_ptr<Material>& GetMaterial() const { return material; }
    void SetMaterial(std::shared_ptr<Material> m);

    struct Point {
        Vector3 position;
        double birth;  // scaled seconds since start
    };
    // Oldest first; the head (the object itself) is not among them.
    const std::vector<Point>& GetPoints() const { return points; }
    int GetPositionCount() const { return static_cast<int>(points.size()); }
    void Clear() { points.clear(); }

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

  private:
    std::shared_ptr<Material> material;
    std::vector<Point> points;
    RenderSlot slot;
};

}  // namespace engine
