#pragma once
// A Catmull-Rom path through given points, walked at even speed: the curve through each point, with a
// reflected point beyond each end (2A - B before the first, likewise after the last), measured by its
// arc length at 10 samples per segment. Free functions over buffers the caller keeps, so a tween slot
// reuses them.
#include <vector>

#include "engine/math/Vector3.h"

namespace engine::detail {

inline constexpr int kPathSamplesPerSegment = 10;

// Fills control (points plus the two reflected ends) and lengths (arc length at every sample, from 0).
// Needs at least two points.
void BuildCatmullRomPath(const std::vector<Vector3>& points, std::vector<Vector3>& control,
                         std::vector<float>& lengths);

// The point at `fraction` (0..1, clamped) of the path's length: exactly the first point at 0, the last
// at 1, and each given point where the walk reaches it.
Vector3 CatmullRomPointAt(const std::vector<Vector3>& control, const std::vector<float>& lengths,
                          float fraction);

}  // namespace engine::detail
