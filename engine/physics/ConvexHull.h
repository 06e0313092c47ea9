#pragma once
// Convex-hull helpers for building colliders from meshes: the few points a collider needs to follow a shape
// closely. Stateless; called at load time, never per frame.
#include <span>
#include <vector>

#include "engine/math/Vector3.h"

namespace engine {

class ConvexHull {
  public:
    // The vertices of the points' convex hull. Fewer than four when the points span no volume; none when any
    // point is not finite. O(n log n).
    static std::vector<Vector3> Vertices(std::span<const Vector3> points);

    // At most maxPoints of the hull's vertices whose own hull comes within tolerance (units of the points)
    // of every vertex: greedily, each added vertex is the one farthest outside the hull chosen so far. A
    // contact query costs the physics step time in proportion to a hull's points, so a round object of
    // hundreds of vertices is worth trading for a few millimetres of shape. Returns the whole hull when it
    // already has maxPoints or fewer. O(maxPoints * hull vertices * faces).
    static std::vector<Vector3> Reduced(std::span<const Vector3> points, int maxPoints, float tolerance);

    // How far the farthest of the points lies outside the hull of the given hull points (0 when none is,
    // infinity when the hull spans no volume or is not finite).
    static float Deviation(std::span<const Vector3> points, std::span<const Vector3> hull);
};

}  // namespace engine
