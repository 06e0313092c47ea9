// Reducing a mesh's hull to the few points a collider keeps: bounded in number, close to the shape, and
// exact for shapes that are already simple.
#include "engine/physics/ConvexHull.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "PhysicsFixture.h"

namespace engine::test {
namespace {

// A UV sphere as a mesh builder makes one: rings of points and a pole at each end, where many faces meet.
std::vector<Vector3> SpherePoints(float radius, int rings, int segments) {
    std::vector<Vector3> out{{0, radius, 0}, {0, -radius, 0}};
    // Starts at 1 and stops before rings because the poles are already in. With 16 rings and 24
    // segments that makes 2 + 15 * 24 = 362 points.
    for (int r = 1; r < rings; ++r) {
        const float theta = 3.14159265f * static_cast<float>(r) / static_cast<float>(rings);
        for (int s = 0; s < segments; ++s) {
            const float phi = 6.2831853f * static_cast<float>(s) / static_cast<float>(segments);
            out.push_back({radius * std::sin(theta) * std::cos(phi), radius * std::cos(theta),
                           radius * std::sin(theta) * std::sin(phi)});
        }
    }
    return out;
}

TEST(ConvexHull, ABoxWithInnerPointsReducesToItsEightCorners) {
    std::vector<Vector3> points = BoxPoints({0.6f, 0.4f, 0.2f});
    points.push_back({0, 0, 0});
    points.push_back({0.1f, -0.1f, 0.05f});
    // A half-size copy of the box lies wholly inside it, so none of these points may survive.
    for (const Vector3& p : BoxPoints({0.6f, 0.4f, 0.2f})) points.push_back(p * 0.5f);
    // The cap of 32 is not what limits the result: eight corners already cover everything within
    // the tolerance.
    std::vector<Vector3> hull = ConvexHull::Reduced(points, 32, 0.001f);
    ASSERT_EQ(hull.size(), 8u);
    for (const Vector3& corner : BoxPoints({0.6f, 0.4f, 0.2f})) {
        // Looks for each corner anywhere in the result, so the order of the hull's points does not
        // matter.
        const bool found = std::any_of(hull.begin(), hull.end(),
                                       [&](const Vector3& p) { return (p - corner).Magnitude() < 1e-5f; });
        EXPECT_TRUE(found) << corner.x << " " << corner.y << " " << corner.z;
    }
    EXPECT_NEAR(ConvexHull::Deviation(points, hull), 0.0f, 1e-5f);
}

TEST(ConvexHull, ARoundShapeKeepsAtMostTheCapAndComesCloserWithMorePoints) {
    const std::vector<Vector3> sphere = SpherePoints(0.3f, 16, 24);
    ASSERT_GT(ConvexHull::Vertices(sphere).size(), 300u);
    // Larger than the sphere's radius of 0.3, so the first cap has an easy bound to beat; after
    // that each cap must beat the one before.
    float previous = 1;
    for (int cap : {8, 16, 32, 64}) {
        SCOPED_TRACE(cap);
        // With a tolerance of 0 only the cap ends the search, so the size must match it exactly.
        std::vector<Vector3> hull = ConvexHull::Reduced(sphere, cap, 0.0f);
        EXPECT_EQ(hull.size(), static_cast<std::size_t>(cap));
        // Reduction picks from the given points and does not make new ones, so every result still
        // lies on the sphere.
        for (const Vector3& p : hull) EXPECT_NEAR(p.Magnitude(), 0.3f, 1e-4f) << "a vertex of the mesh";
        const float deviation = ConvexHull::Deviation(sphere, hull);
        EXPECT_LT(deviation, previous);
        previous = deviation;
    }
    EXPECT_LT(previous, 0.02f) << "64 points follow a sphere of 0.3 within 2 cm";
}

TEST(ConvexHull, ToleranceStopsAddingPointsOnceTheShapeIsFollowed) {
    const std::vector<Vector3> sphere = SpherePoints(0.3f, 16, 24);
    // Here the tolerance ends the search before the cap of 64 is reached.
    std::vector<Vector3> loose = ConvexHull::Reduced(sphere, 64, 0.03f);
    EXPECT_LT(loose.size(), 64u);
    EXPECT_LE(ConvexHull::Deviation(sphere, loose), 0.03f);
}

TEST(ConvexHull, FlatOrTinyInputIsReturnedAsItsHullVertices) {
    // A square spans no volume: nothing to reduce against, and the deviation says so.
    const std::vector<Vector3> square{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {1, 0, 1}, {0.5f, 0, 0.5f}};
    // The cap is 3, yet all four corners come back: flat input is not reduced, and only the centre
    // point, which is no hull vertex, is dropped.
    std::vector<Vector3> hull = ConvexHull::Reduced(square, 3, 0.0f);
    EXPECT_EQ(hull.size(), 4u);
    EXPECT_TRUE(std::isinf(ConvexHull::Deviation(square, hull)));
    EXPECT_TRUE(ConvexHull::Vertices({}).empty());
}

TEST(ConvexHull, PointsThatAreNotFiniteGiveNoHull) {
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    // Each bad point spoils a different axis, with plus infinity, minus infinity and NaN in turn.
    for (const Vector3 bad : {Vector3{inf, 0, 0}, Vector3{0, -inf, 0}, Vector3{0, 0, nan}}) {
        const std::vector<Vector3> good{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 1}};
        // Shows that the points give a full hull on their own, so the empty results below come
        // from the bad point alone. (1, 1, 1) lies beyond the slanted face of the other four,
        // which makes it a fifth vertex.
        ASSERT_EQ(ConvexHull::Vertices(good).size(), 5u);
        std::vector<Vector3> points = good;
        points.push_back(bad);
        EXPECT_TRUE(ConvexHull::Vertices(points).empty());
        EXPECT_TRUE(ConvexHull::Reduced(points, 4, 0.01f).empty());
        // A hull that cannot be built counts as infinitely far off, as with the flat square.
        EXPECT_TRUE(std::isinf(ConvexHull::Deviation(good, points)));
    }
}

}  // namespace
}  // namespace engine::test
