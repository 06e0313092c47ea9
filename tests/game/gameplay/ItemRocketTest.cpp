// A rocket's curve: distance along it to the curve parameter, by its arc-length table.
#include <gtest/gtest.h>

#include <cmath>

#include "game/gameplay/ItemRocket.h"

using engine::Vector3;

// Checks the table that turns a distance travelled into a parameter of a cubic Bezier curve.
// BuildArcLengths makes the table from four control points, with the whole length as its last
// entry, and FindTFromDistance looks a distance up in it. The first test uses a bent curve and
// checks its ends, a distance past the end, and that the parameter grows with distance. The second
// uses a curve whose points coincide.
TEST(ItemRocket, DistanceMapsToTheCurveParameterFromStartToEnd) {
    const Vector3 a{-2, 4.7f, 0}, d{2, 0.5f, 1};
    const Vector3 s = a + d, up{0, 1, 0};
    // With these ends s is (0, 5.2, 1), which puts b near (-2, 2.73, 8.33) and c at (-4, 4.9,
    // -2.25). Both lie well off the straight line, so the curve is clearly bent.
    const Vector3 b = s / 3.0f + up + Vector3{-2, 0, 8}, c = s * 3.0f / 4.0f + up + Vector3{-4, 0, -3};
    const ItemRocket::ArcLengths lengths = ItemRocket::BuildArcLengths(a, b, c, d);
    const float length = lengths.back();
    ASSERT_GT(length, (d - a).Magnitude()) << "the curve is longer than the straight line";
    EXPECT_FLOAT_EQ(ItemRocket::FindTFromDistance(0, lengths), 0);
    EXPECT_FLOAT_EQ(ItemRocket::FindTFromDistance(length, lengths), 1);
    EXPECT_FLOAT_EQ(ItemRocket::FindTFromDistance(length + 5, lengths), 1);
    const Vector3 end = ItemRocket::BezierPoint(a, b, c, d, ItemRocket::FindTFromDistance(length, lengths));
    EXPECT_LT((end - d).Magnitude(), 1e-4f) << "the rocket ends exactly on its target's spot";
    // Farther along the curve is a later parameter.
    const float quarter = ItemRocket::FindTFromDistance(length / 4, lengths);
    const float half = ItemRocket::FindTFromDistance(length / 2, lengths);
    EXPECT_GT(quarter, 0);
    EXPECT_LT(quarter, half);
    EXPECT_LT(half, ItemRocket::FindTFromDistance(length * 3 / 4, lengths));
}

TEST(ItemRocket, ACurveOfNoLengthGivesNoNaN) {
    const Vector3 p{1, 1, 1};
    const ItemRocket::ArcLengths lengths = ItemRocket::BuildArcLengths(p, p, p, p);
    // The whole length is 0, so dividing by it would give NaN. Distance 0 is both start and end of
    // this curve, and 0.5 lies past its end; either way the parameter must stay from 0 to 1.
    for (float d : {0.0f, 0.5f}) {
        const float t = ItemRocket::FindTFromDistance(d, lengths);
        EXPECT_FALSE(std::isnan(t));
        EXPECT_GE(t, 0);
        EXPECT_LE(t, 1);
    }
}
