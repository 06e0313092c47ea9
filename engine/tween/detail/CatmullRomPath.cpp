/*
 * Turns a list of points into a smooth curve and finds positions on it by distance travelled.
 * BuildCatmullRomPath must run first: it fills control with the points and their extra ends, and
 * lengths with the running distance at each sample. CatmullRomPointAt searches lengths for the
 * wanted distance and evaluates the segment it falls in. Both buffers must come from the same
 * build, since an index into one is converted to an index into the other.
 */
#include "engine/tween/detail/CatmullRomPath.h"

#include <algorithm>
#include <cassert>

namespace engine::detail {

namespace {

// Uniform Catmull-Rom between p1 (u = 0) and p2 (u = 1). At u = 0 every term but 2 * p1 vanishes, so the
// curve meets its points exactly.
Vector3 Segment(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3, float u) {
    float u2 = u * u;
    float u3 = u2 * u;
    return (p1 * 2 + (p2 - p0) * u + (p0 * 2 - p1 * 5 + p2 * 4 - p3) * u2 +
            (p1 * 3 - p0 - p2 * 3 + p3) * u3) *
           0.5f;
}

Vector3 SegmentPoint(const std::vector<Vector3>& control, int segment, float u) {
    return Segment(control[segment], control[segment + 1], control[segment + 2], control[segment + 3], u);
}

}  // namespace

void BuildCatmullRomPath(const std::vector<Vector3>& points, std::vector<Vector3>& control,
                         std::vector<float>& lengths) {
    assert(points.size() >= 2);
    const std::size_t n = points.size();
    control.clear();
    control.reserve(n + 2);
    // The extra end shifts everything by one, so points[i] is control[i + 1] and segment s runs
    // from control[s + 1] to control[s + 2].
    control.push_back(points[0] * 2 - points[1]);
    control.insert(control.end(), points.begin(), points.end());
    control.push_back(points[n - 1] * 2 - points[n - 2]);

    const int segments = static_cast<int>(n) - 1;
    lengths.clear();
    lengths.reserve(static_cast<std::size_t>(segments * kPathSamplesPerSegment + 1));
    lengths.push_back(0);
    float total = 0;
    Vector3 previous = points[0];
    for (int s = 0; s < segments; ++s) {
        for (int k = 1; k <= kPathSamplesPerSegment; ++k) {
            // The segment's last sample is the given point itself, free of rounding. Its first
            // needs no sample, being the end of the segment before.
            Vector3 p = k == kPathSamplesPerSegment
                            ? points[static_cast<std::size_t>(s) + 1]
                            : SegmentPoint(control, s, static_cast<float>(k) / kPathSamplesPerSegment);
            total += Vector3::Distance(previous, p);
            lengths.push_back(total);
            previous = p;
        }
    }
}

Vector3 CatmullRomPointAt(const std::vector<Vector3>& control, const std::vector<float>& lengths,
                          float fraction) {
    const float total = lengths.back();
    if (fraction >= 1 || total <= 0) return fraction >= 1 ? control[control.size() - 2] : control[1];
    if (fraction <= 0) return control[1];
    const float distance = fraction * total;
    // The last sample at or before distance; lengths[0] = 0 < distance, so it exists.
    auto it = std::upper_bound(lengths.begin(), lengths.end(), distance);
    const int sample = static_cast<int>(it - lengths.begin()) - 1;
    const int lastSample = static_cast<int>(lengths.size()) - 2;
    // Rounding can make distance equal the total; upper_bound then returns the end, and without
    // the clamp i + 1 would be out of range.
    const int i = std::min(sample, lastSample);
    const float span = lengths[static_cast<std::size_t>(i) + 1] - lengths[static_cast<std::size_t>(i)];
    const float within = span > 0 ? (distance - lengths[static_cast<std::size_t>(i)]) / span : 0;
    const int segment = i / kPathSamplesPerSegment;
    // For i = 23 and within = 0.5, the segment is 2 and u = (3 + 0.5) / 10 = 0.35.
    const float u = (static_cast<float>(i % kPathSamplesPerSegment) + within) / kPathSamplesPerSegment;
    return SegmentPoint(control, segment, u);
}

}  // namespace engine::detail
