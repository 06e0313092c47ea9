#include "engine/math/Curve.h"

#include <cmath>

namespace engine {

namespace {
// One coordinate of the cubic through 0, p1, p2, 1.
float Cubic(float p1, float p2, float s) {
    const float u = 1 - s;
    return 3 * u * u * s * p1 + 3 * u * s * s * p2 + s * s * s;
}
float CubicSlope(float p1, float p2, float s) {
    const float u = 1 - s;
    return 3 * u * u * p1 + 6 * u * s * (p2 - p1) + 3 * s * s * (1 - p2);
}
}  // namespace

float Curve::Apply(float t) const {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    switch (kind) {
        case Kind::Linear:
            return t;
        case Kind::Stepped:
            return 0;
        case Kind::Bezier:
            break;
    }
    float s = t;
    for (int i = 0; i < 8; ++i) {
        const float err = Cubic(cx1, cx2, s) - t;
        if (std::fabs(err) < 1e-5f) return Cubic(cy1, cy2, s);
        const float slope = CubicSlope(cx1, cx2, s);
        if (std::fabs(slope) < 1e-6f) break;
        s -= err / slope;
        if (s < 0 || s > 1) break;
    }
    // Flat spots and overshoots: x(s) is monotonic for control x in 0..1, so bisection always converges.
    float lo = 0, hi = 1;
    s = t;
    for (int i = 0; i < 40; ++i) {
        s = (lo + hi) * 0.5f;
        const float x = Cubic(cx1, cx2, s);
        if (std::fabs(x - t) < 1e-5f) break;
        (x < t ? lo : hi) = s;
    }
    return Cubic(cy1, cy2, s);
}

}  // namespace engine
