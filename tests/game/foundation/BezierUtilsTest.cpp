// Curve helpers of the fly animations.
#include "game/foundation/BezierUtils.h"

#include <gtest/gtest.h>

namespace {

using engine::Vector3;

TEST(BezierUtils, CubicPathRunsFromStartToEndThroughTheReferencePull) {
    Vector3 a{0, 0, 0}, ref{1, 2, 0}, b{2, 0, 0};
    auto path = BezierUtils::CalculateCubicBezierPath(a, ref, b, 5);
    ASSERT_EQ(path.size(), 5u);
    EXPECT_EQ(path.front(), a);
    EXPECT_EQ(path.back(), b);
    // At t = 0.5 with p1 = p2 = ref: 0.125 a + 0.75 ref + 0.125 b.
    EXPECT_NEAR(path[2].x, 1.0f, 1e-5f);
    EXPECT_NEAR(path[2].y, 1.5f, 1e-5f);
    EXPECT_EQ(BezierUtils::CalculateCubicBezierPath(a, ref, b, 1).size(), 1u) << "no NaN for one point";
}

TEST(BezierUtils, LengthSumsTheSegments) {
    EXPECT_FLOAT_EQ(BezierUtils::CalculateLength({}), 0.0f);
    EXPECT_FLOAT_EQ(BezierUtils::CalculateLength({{1, 1, 1}}), 0.0f);
    EXPECT_FLOAT_EQ(BezierUtils::CalculateLength({{0, 0, 0}, {3, 4, 0}, {3, 4, 2}}), 7.0f);
}

TEST(BezierUtils, QuadraticArcPassesHalfTheControlHeightAtItsMiddle) {
    // Two points 4 apart: the flight's control point is 2 above the midpoint, the arc 1 above it at t = 0.5.
    Vector3 s{0, 0, 0}, e{4, 0, 0}, c{2, 2, 0};
    Vector3 mid = BezierUtils::QuadraticPoint(s, c, e, 0.5f);
    EXPECT_NEAR(mid.x, 2.0f, 1e-6f);
    EXPECT_NEAR(mid.y, 1.0f, 1e-6f);
    EXPECT_EQ(BezierUtils::QuadraticPoint(s, c, e, 1.0f), e);
}

}  // namespace
