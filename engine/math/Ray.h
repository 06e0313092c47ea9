#pragma once
// A half-line from an origin along a unit direction: camera rays through the pointer, pick queries.
#include "engine/math/Vector3.h"

namespace engine {

struct Ray {
    Vector3 origin;
    Vector3 direction{0, 0, 1};  // unit length

    constexpr Ray() = default;
    Ray(const Vector3& origin_, const Vector3& direction_)
        : origin(origin_), direction(direction_.Normalized()) {}

    // The point at distance along the ray (world units).
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
