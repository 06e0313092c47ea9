#pragma once
// Bezier curve helpers for flights and paths. Stateless.
#include <vector>

#include "engine/math/Vector3.h"

class BezierUtils {
  public:
    // (1-t)^3 p0 + 3(1-t)^2 t p1 + 3(1-t) t^2 p2 + t^3 p3.
    static engine::Vector3 CalculateCubicBezierPoint(float t, engine::Vector3 p0, engine::Vector3 p1,
                                                     engine::Vector3 p2, engine::Vector3 p3);
    // `resolution` points from start to end, both control points at reference. Needs a resolution of at
    // least 2; below that it returns start alone.
    static std::vector<engine::Vector3> CalculateCubicBezierPath(engine::Vector3 start,
                                                                 engine::Vector3 reference,
                                                                 engine::Vector3 end, int resolution);
    // Sum of the distances between consecutive points; 0 for fewer than two.
    static float CalculateLength(const std::vector<engine::Vector3>& path);
    // (1-t)^2 s + 2(1-t) t c + t^2 e: the arc of a quadratic flight.
    static engine::Vector3 QuadraticPoint(engine::Vector3 s, engine::Vector3 c, engine::Vector3 e, float t);
};
