#include "engine/physics/MeshCollider.h"

#include "engine/core/Log.h"

namespace engine {

void MeshCollider::AppendShapes(std::vector<ColliderShape>& out) const {
    // A hull needs a volume; a flat or empty point set would make the solver divide by zero.
    if (points.size() < 4) {
        Log::Format("MeshCollider on '{}' has {} points; a convex hull needs at least 4, so it has no shape",
                    GetName(), points.size());
        return;
    }
    out.push_back({.kind = ColliderShape::Kind::ConvexHull, .points = points});
}

}  // namespace engine
