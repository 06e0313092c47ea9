/*
 * Evaluates cubic and quadratic Bezier curves, samples a cubic into a list of points and measures
 * such a list.
 */
#include "game/foundation/BezierUtils.h"

using engine::Vector3;

Vector3 BezierUtils::CalculateCubicBezierPoint(float t, Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3) {
    const float u = 1 - t;
    // The four weights sum to 1; at t = 0.5 they are 1/8, 3/8, 3/8 and 1/8.
    return p0 * (u * u * u) + p1 * (3 * u * u * t) + p2 * (3 * u * t * t) + p3 * (t * t * t);
}

std::vector<Vector3> BezierUtils::CalculateCubicBezierPath(Vector3 start, Vector3 reference, Vector3 end,
                                                           int resolution) {
    // One point has no t of its own (0 / 0); give the start rather than a NaN position.
    if (resolution < 2) return {start};
    std::vector<Vector3> path;
    path.reserve(static_cast<std::size_t>(resolution));
    for (int i = 0; i < resolution; ++i) {
        // Dividing by resolution - 1 includes both ends: a resolution of 5 gives 0, 0.25, 0.5,
        // 0.75 and 1.
        float t = static_cast<float>(i) / static_cast<float>(resolution - 1);
        path.push_back(CalculateCubicBezierPoint(t, start, reference, reference, end));
    }
    return path;
}

float BezierUtils::CalculateLength(const std::vector<Vector3>& path) {
    float length = 0;
    // Starts at 1 because each step looks back one point, so an empty path never indexes.
    for (std::size_t i = 1; i < path.size(); ++i) length += (path[i] - path[i - 1]).Magnitude();
    return length;
}

Vector3 BezierUtils::QuadraticPoint(Vector3 s, Vector3 c, Vector3 e, float t) {
    const float u = 1 - t;
    return s * (u * u) + c * (2 * u * t) + e * (t * t);
}
