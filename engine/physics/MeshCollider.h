#pragma once
// A convex collider: the convex hull of a set of points in the object's frame, such as the vertices of the
// meshes an object is composed of. Owned by its GameObject.
#include <span>

#include "engine/physics/Collider.h"

namespace engine {

class MeshCollider final : public Collider {
  public:
    // Copies the points; fewer than four leave the collider without a shape (with one log line at rebuild).
    void SetPoints(std::span<const Vector3> value) {
        points.assign(value.begin(), value.end());
        MarkShapeChanged();
    }
    const std::vector<Vector3>& GetPoints() const { return points; }

    void AppendShapes(std::vector<ColliderShape>& out) const override;

  private:
    std::vector<Vector3> points;
};

}  // namespace engine
