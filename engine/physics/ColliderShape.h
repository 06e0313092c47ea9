#pragma once
// One convex piece of a collider, described in its owner's frame: what a collider component hands the
// physics world when the body is (re)built. Plain data; copied, never retained past the rebuild.
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

struct ColliderShape {
    enum class Kind { Box, Sphere, Capsule, ConvexHull };

    Kind kind = Kind::Box;
    Vector3 center;               // local offset of the piece
    Quaternion rotation;          // local rotation of the piece
    Vector3 size{1, 1, 1};        // Box: full extents
    float radius = 0.5f;          // Sphere, Capsule
    float height = 2.0f;          // Capsule: end to end, caps included
    int direction = 1;            // Capsule: axis 0 = x, 1 = y, 2 = z
    std::vector<Vector3> points;  // ConvexHull: the hull of these points

    // The same piece seen from a frame in which its owner sits at (position, rotation) with scale applied
    // first. Non-uniform scale on a rotated piece is approximated by scaling its own extents.
    ColliderShape Transformed(const Vector3& position, const Quaternion& rotation,
                              const Vector3& scale) const;
};

}  // namespace engine
