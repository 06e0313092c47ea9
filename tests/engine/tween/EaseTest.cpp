// Ease curves against values worked out by hand from their formulas.
#include "engine/tween/Ease.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine {
namespace {

struct EaseCase {
    Ease ease;
    float t;
    float overshoot;
    float period;
    float expected;
};

// Known values, from the formulas (s = overshoot, a = amplitude, p = period):
//   InSine 1 - cos(t pi/2); OutSine sin(t pi/2); InOutSine (1 - cos(pi t)) / 2     -> 0.25: (1 - 0.7071068) /
//   2 InQuad t^2; OutQuad t(2 - t); InOutQuad 2t^2 | 1 - 2(1 - t)^2 InCubic t^3; OutCubic (t - 1)^3 + 1;
//   InOutCubic 4t^3 | ... InExpo 2^(10(t - 1)); OutExpo 1 - 2^(-10t); InOutExpo 2^(20t - 10) / 2 | ... InCirc
//   1 - sqrt(1 - t^2); OutCirc sqrt(1 - (t - 1)^2) InBack t^2((s + 1)t - s)                           ->
//   0.5, 1.70158: 0.25 (1.35079 - 1.70158) = -0.0876975 OutBack u^2((s + 1)u + s) + 1 with u = t - 1       ->
//   0.5, 1.70158: 0.25 (-1.35079 + 1.70158) + 1
//                                                      -> 0.5, 6: 0.25 (-3.5 + 6) + 1 = 1.625
//   InOutBack with k = 1.525 s, u = 2t < 1: u^2((k + 1)u - k) / 2
//                                                      -> 0.25: 0.125 (3.5949095 * 0.5 - 2.5949095)
//   OutElastic a 2^(-10t) sin((t - s) 2pi / p) + 1 with a = 1, s = p / 4 = 0.075
//                                                      -> 0.5: 2^-5 sin(0.425 * 2pi / 0.3) + 1 = 2^-5
//                                                      sin(5pi/6) + 1
//   InElastic -(a 2^(10u) sin((u - s) 2pi / p)) with u = t - 1
//                                                      -> 0.5: -(2^-5 sin(-0.575 * 2pi / 0.3)) = -(2^-5
//                                                      sin(pi/6))
//   OutBounce 7.5625 t^2 below 1/2.75; 7.5625 (t - 1.5/2.75)^2 + 0.75 below 2/2.75
//                                                      -> 0.5: 7.5625 * (1/22)^2 + 0.75 = 0.015625 + 0.75
//   InBounce 1 - OutBounce(1 - t); InOutBounce (1 - OutBounce(1 - 2t)) / 2 below 0.5
//   Flash with n strokes: stroke k = floor(t n) runs 0 -> 1 when even, 1 -> 0 when odd
const EaseCase kCases[] = {
    {Ease::Linear, 0.3f, 1.70158f, 0, 0.3f},
    {Ease::InSine, 0.5f, 1.70158f, 0, 0.29289322f},
    {Ease::OutSine, 0.5f, 1.70158f, 0, 0.70710678f},
    {Ease::InOutSine, 0.25f, 1.70158f, 0, 0.14644661f},
    {Ease::InQuad, 0.5f, 1.70158f, 0, 0.25f},
    {Ease::OutQuad, 0.5f, 1.70158f, 0, 0.75f},
    {Ease::InOutQuad, 0.25f, 1.70158f, 0, 0.125f},
    {Ease::InOutQuad, 0.75f, 1.70158f, 0, 0.875f},
    {Ease::InCubic, 0.5f, 1.70158f, 0, 0.125f},
    {Ease::OutCubic, 0.5f, 1.70158f, 0, 0.875f},
    {Ease::InOutCubic, 0.25f, 1.70158f, 0, 0.0625f},
    {Ease::InOutCubic, 0.75f, 1.70158f, 0, 0.9375f},
    {Ease::InQuart, 0.5f, 1.70158f, 0, 0.0625f},
    {Ease::OutQuart, 0.5f, 1.70158f, 0, 0.9375f},
    {Ease::InOutQuart, 0.25f, 1.70158f, 0, 0.03125f},
    {Ease::InQuint, 0.5f, 1.70158f, 0, 0.03125f},
    {Ease::OutQuint, 0.5f, 1.70158f, 0, 0.96875f},
    {Ease::InOutQuint, 0.25f, 1.70158f, 0, 0.015625f},
    {Ease::InExpo, 0.5f, 1.70158f, 0, 0.03125f},
    {Ease::OutExpo, 0.5f, 1.70158f, 0, 0.96875f},
    {Ease::InOutExpo, 0.25f, 1.70158f, 0, 0.015625f},
    {Ease::InCirc, 0.5f, 1.70158f, 0, 0.13397460f},
    {Ease::OutCirc, 0.5f, 1.70158f, 0, 0.86602540f},
    {Ease::InOutCirc, 0.25f, 1.70158f, 0, 0.06698730f},
    {Ease::InBack, 0.5f, 1.70158f, 0, -0.0876975f},
    {Ease::OutBack, 0.5f, 1.70158f, 0, 1.0876975f},
    {Ease::OutBack, 0.5f, 6.0f, 0, 1.625f},
    {Ease::InOutBack, 0.25f, 1.70158f, 0, -0.09968184f},
    {Ease::OutElastic, 0.5f, 1.0f, 0.3f, 1.015625f},
    {Ease::InElastic, 0.5f, 1.0f, 0.3f, -0.015625f},
    {Ease::OutElastic, 0.5f, 0.5f, 0, 1.015625f},  // amplitude below 1 counts as 1, period 0 as 0.3
    {Ease::OutBounce, 0.5f, 1.70158f, 0, 0.765625f},
    {Ease::OutBounce, 0.25f, 1.70158f, 0, 0.47265625f},
    {Ease::InBounce, 0.5f, 1.70158f, 0, 0.234375f},
    {Ease::InOutBounce, 0.25f, 1.70158f, 0, 0.1171875f},
    {Ease::Flash, 0.3f, 1.70158f, 0, 0.3f},  // the default overshoot makes one stroke: Linear
    {Ease::Flash, 0.6f, 2.0f, 0, 0.8f},
    {Ease::Flash, 0.5f, 3.0f, 0, 0.5f},
    {Ease::Flash, 0.75f, 3.0f, 0, 0.25f},  // the third stroke, a quarter in
};

TEST(Ease, MatchesKnownValues) {
    for (const EaseCase& c : kCases) {
        EXPECT_NEAR(EaseValue(c.ease, c.t, c.overshoot, c.period), c.expected, 2e-6f)
            << EaseName(c.ease) << " at " << c.t << " overshoot " << c.overshoot;
    }
}

TEST(Ease, EveryEaseStartsAtExactlyZeroAndEndsAtExactlyOne) {
    for (int i = 0; i <= static_cast<int>(Ease::Flash); ++i) {
        const auto ease = static_cast<Ease>(i);
        EXPECT_EQ(EaseValue(ease, 0), 0.0f) << EaseName(ease);
        EXPECT_EQ(EaseValue(ease, 1), 1.0f) << EaseName(ease);
        EXPECT_EQ(EaseValue(ease, -0.5f), 0.0f) << EaseName(ease) << " clamps below 0";
        EXPECT_EQ(EaseValue(ease, 1.5f), 1.0f) << EaseName(ease) << " clamps above 1";
    }
}

TEST(Ease, FlashEndsOnStartForAnEvenStrokeCount) {
    EXPECT_EQ(EaseValue(Ease::Flash, 1, 2), 0.0f);
    EXPECT_EQ(EaseValue(Ease::Flash, 1, 4.9f), 0.0f);  // whole strokes only
    EXPECT_EQ(EaseValue(Ease::Flash, 1, 3), 1.0f);
    // The turning points of four strokes: 1 at a quarter, 0 at half, 1 at three quarters.
    EXPECT_FLOAT_EQ(EaseValue(Ease::Flash, 0.25f, 4), 1.0f);
    EXPECT_NEAR(EaseValue(Ease::Flash, 0.5f, 4), 0.0f, 1e-6f);
    EXPECT_NEAR(EaseValue(Ease::Flash, 0.74999f, 4), 0.99996f, 1e-4f);
}

TEST(Ease, BackOvershootsAndElasticRingsAroundTheEnd) {
    // Out-back passes beyond 1 before settling; in-back dips below 0 first.
    float highest = 0, lowest = 1;
    for (int i = 1; i < 100; ++i) {
        highest = std::max(highest, EaseValue(Ease::OutBack, i / 100.0f));
        lowest = std::min(lowest, EaseValue(Ease::InBack, i / 100.0f, 4.0f));
    }
    EXPECT_GT(highest, 1.09f);  // about 1.1 at the default overshoot
    EXPECT_LT(lowest, -0.3f);   // overshoot 4 dips deeper
    int crossings = 0;
    for (int i = 1; i < 100; ++i)
        if ((EaseValue(Ease::OutElastic, i / 100.0f) - 1) *
                (EaseValue(Ease::OutElastic, (i + 1) / 100.0f) - 1) <
            0)
            ++crossings;
    EXPECT_GE(crossings, 3);
}

}  // namespace
}  // namespace engine
