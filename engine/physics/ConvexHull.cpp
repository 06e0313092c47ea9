#include "engine/physics/ConvexHull.h"

// Bullet is built in single precision on Debian; btScalar is float, the same as our vectors.
#include <LinearMath/btConvexHullComputer.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

// Bullet's hull computer loops or faults on infinities and NaNs.
bool AllFinite(std::span<const Vector3> points) {
    return std::all_of(points.begin(), points.end(), [](const Vector3& p) {
        return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
    });
}

struct Plane {
    Vector3 normal;  // unit, pointing out of the hull
    float offset = 0;
    float Distance(const Vector3& p) const { return Vector3::Dot(normal, p) - offset; }
};

// The outward face planes of the hull of the points; empty when it spans no volume.
std::vector<Plane> FacePlanes(std::span<const Vector3> points) {
    std::vector<Plane> out;
    if (points.size() < 4 || !AllFinite(points)) return out;
    btConvexHullComputer computer;
    computer.compute(&points[0].x, static_cast<int>(sizeof(Vector3)), static_cast<int>(points.size()), 0, 0);
    if (computer.vertices.size() < 4) return out;
    Vector3 centre;
    for (int i = 0; i < computer.vertices.size(); ++i) {
        const btVector3& v = computer.vertices[i];
        centre += Vector3{v.x(), v.y(), v.z()};
    }
    centre = centre / static_cast<float>(computer.vertices.size());
    auto at = [&](int index) {
        const btVector3& v = computer.vertices[index];
        return Vector3{v.x(), v.y(), v.z()};
    };
    for (int f = 0; f < computer.faces.size(); ++f) {
        // Faces are planar polygons; the largest cross product of a fan from the first vertex is the most
        // reliable normal when some corners are nearly collinear.
        const btConvexHullComputer::Edge* first = &computer.edges[computer.faces[f]];
        const Vector3 a = at(first->getSourceVertex());
        Vector3 normal;
        for (const btConvexHullComputer::Edge* e = first->getNextEdgeOfFace(); e != first;
             e = e->getNextEdgeOfFace()) {
            const Vector3 b = at(e->getSourceVertex());
            const Vector3 c = at(e->getTargetVertex());
            const Vector3 n = Vector3::Cross(b - a, c - a);
            if (n.SqrMagnitude() > normal.SqrMagnitude()) normal = n;
        }
        const float length = normal.Magnitude();
        if (length < 1e-12f) continue;
        normal = normal / length;
        if (Vector3::Dot(normal, a - centre) < 0) normal = -normal;
        out.push_back({normal, Vector3::Dot(normal, a)});
    }
    // A flat hull comes back as its two sides; a solid has at least four faces.
    if (out.size() < 4) out.clear();
    return out;
}

float Outside(const std::vector<Plane>& planes, const Vector3& p) {
    float worst = 0;
    for (const Plane& plane : planes) worst = std::max(worst, plane.Distance(p));
    return worst;
}

// Four of the points spanning the largest volume a cheap search finds: the two farthest apart along the
// longest axis, the one farthest from their line, the one farthest from the plane of the three.
std::vector<std::size_t> SeedTetrahedron(const std::vector<Vector3>& v) {
    auto farthestFrom = [&](auto&& distance) {
        std::size_t best = 0;
        float bestValue = -1;
        for (std::size_t i = 0; i < v.size(); ++i)
            if (float d = distance(v[i]); d > bestValue) bestValue = d, best = i;
        return best;
    };
    const std::size_t a = farthestFrom([&](const Vector3& p) { return (p - v[0]).SqrMagnitude(); });
    const std::size_t b = farthestFrom([&](const Vector3& p) { return (p - v[a]).SqrMagnitude(); });
    const Vector3 axis = v[b] - v[a];
    const std::size_t c =
        farthestFrom([&](const Vector3& p) { return Vector3::Cross(axis, p - v[a]).SqrMagnitude(); });
    const Vector3 normal = Vector3::Cross(axis, v[c] - v[a]);
    const std::size_t d =
        farthestFrom([&](const Vector3& p) { return std::fabs(Vector3::Dot(normal, p - v[a])); });
    std::vector<std::size_t> out{a, b, c, d};
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

}  // namespace

std::vector<Vector3> ConvexHull::Vertices(std::span<const Vector3> points) {
    std::vector<Vector3> out;
    if (points.empty() || !AllFinite(points)) return out;
    btConvexHullComputer computer;
    computer.compute(&points[0].x, static_cast<int>(sizeof(Vector3)), static_cast<int>(points.size()), 0, 0);
    out.reserve(static_cast<std::size_t>(computer.vertices.size()));
    for (int i = 0; i < computer.vertices.size(); ++i) {
        const btVector3& v = computer.vertices[i];
        out.push_back({v.x(), v.y(), v.z()});
    }
    return out;
}

std::vector<Vector3> ConvexHull::Reduced(std::span<const Vector3> points, int maxPoints, float tolerance) {
    std::vector<Vector3> all = Vertices(points);
    if (all.size() <= static_cast<std::size_t>(std::max(4, maxPoints))) return all;
    std::vector<std::size_t> chosen = SeedTetrahedron(all);
    if (chosen.size() < 4) return all;  // flat: nothing to reduce against
    std::vector<bool> taken(all.size(), false);
    for (std::size_t i : chosen) taken[i] = true;
    std::vector<Vector3> picked;
    auto gather = [&] {
        picked.clear();
        for (std::size_t i : chosen) picked.push_back(all[i]);
    };
    while (static_cast<int>(chosen.size()) < maxPoints) {
        gather();
        const std::vector<Plane> planes = FacePlanes(picked);
        if (planes.empty()) break;
        std::size_t best = all.size();
        float bestDistance = tolerance;
        for (std::size_t i = 0; i < all.size(); ++i) {
            if (taken[i]) continue;
            if (float d = Outside(planes, all[i]); d > bestDistance) bestDistance = d, best = i;
        }
        if (best == all.size()) break;
        taken[best] = true;
        chosen.push_back(best);
    }
    gather();
    return picked;
}

float ConvexHull::Deviation(std::span<const Vector3> points, std::span<const Vector3> hull) {
    const std::vector<Plane> planes = FacePlanes(hull);
    if (planes.empty()) return points.empty() ? 0 : std::numeric_limits<float>::infinity();
    float worst = 0;
    for (const Vector3& p : points) worst = std::max(worst, Outside(planes, p));
    return worst;
}

}  // namespace engine
