#include "engine/physics/ColliderShape.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// How much the piece's own axis grows under scale: the length of the scaled axis vector, so a rotated box
// under non-uniform scale keeps the right extent along each of its edges.
float AxisScale(const Quaternion& pieceRotation, const Vector3& axis, const Vector3& scale) {
    return Vector3::Scale(scale, pieceRotation * axis).Magnitude();
}

}  // namespace

ColliderShape ColliderShape::Transformed(const Vector3& position, const Quaternion& frame,
                                         const Vector3& scale) const {
    ColliderShape out = *this;
    if (kind == Kind::ConvexHull) {
        // Hulls bake the whole transform into their points: exact under any scale.
        out.center = Vector3::Zero();
        out.rotation = Quaternion::Identity();
        for (Vector3& p : out.points) p = position + frame * Vector3::Scale(scale, center + rotation * p);
        return out;
    }
    out.center = position + frame * Vector3::Scale(scale, center);
    out.rotation = (frame * rotation).Normalized();
    const float sx = AxisScale(rotation, Vector3::Right(), scale);
    const float sy = AxisScale(rotation, Vector3::Up(), scale);
    const float sz = AxisScale(rotation, Vector3::Forward(), scale);
    switch (kind) {
        case Kind::Box:
            out.size = {size.x * sx, size.y * sy, size.z * sz};
            break;
        case Kind::Sphere:
            out.radius = radius * std::max({sx, sy, sz});
            break;
        case Kind::Capsule: {
            const float along = direction == 0 ? sx : (direction == 2 ? sz : sy);
            const float across =
                direction == 0 ? std::max(sy, sz) : (direction == 2 ? std::max(sx, sy) : std::max(sx, sz));
            out.radius = radius * across;
            out.height = height * along;
            break;
        }
        case Kind::ConvexHull:
            break;
    }
    return out;
}

}  // namespace engine
