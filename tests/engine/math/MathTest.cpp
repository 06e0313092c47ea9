/*
 * Pins the conventions of the math types against results worked out by hand: Euler angles in
 * degrees, clip depth from -1 to 1, colour channels from 0 to 1. Comparisons allow a small error
 * because the results come from float arithmetic.
 */
#include <gtest/gtest.h>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"

namespace engine {
namespace {

void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Quaternion, EulerRotatesAboutZThenXThenY) {
    // These three fix the signs: positive y turns forward to the right, positive x tips it down,
    // and positive z lifts right to up.
    ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3::Forward(), Vector3::Right());
    ExpectNear(Quaternion::Euler(90, 0, 0) * Vector3::Forward(), Vector3::Down());
    ExpectNear(Quaternion::Euler(0, 0, 90) * Vector3::Right(), Vector3::Up());
    // z first, then x: right -> up (z 90) -> forward (x 90).
    ExpectNear(Quaternion::Euler(90, 0, 90) * Vector3::Right(), Vector3::Forward());
}

TEST(Quaternion, LookRotationFacesTheDirection) {
    // The last two lie almost or exactly along the y axis, where a rotation built from a y-up
    // vector degenerates. Most are not unit length, so the length must not matter.
    Vector3 dirs[] = {{1, 0, 0}, {0, 0, -1}, {1, 1, 1}, {0, -1, 0.001f}, {0, 1, 0}};
    for (const auto& d : dirs)
        ExpectNear(Quaternion::LookRotation(d) * Vector3::Forward(), d.Normalized(), 1e-3f);
}

TEST(Quaternion, SlerpEndsAndMidpoint) {
    Quaternion a = Quaternion::Identity(), b = Quaternion::Euler(0, 90, 0);
    EXPECT_LT(Quaternion::Angle(Quaternion::Slerp(a, b, 0), a), 0.01f);
    EXPECT_LT(Quaternion::Angle(Quaternion::Slerp(a, b, 1), b), 0.01f);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Slerp(a, b, 0.5f), a), 45.0f, 0.01f);
}

TEST(Matrix4x4, TrsInverseRoundTripsAPoint) {
    // Uneven scale together with rotation means that transposing the matrix would not invert it.
    Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(10, 20, 30), {2, 3, 4});
    Vector3 p{0.5f, -1, 2};
    ExpectNear(m.Inverse().MultiplyPoint3x4(m.MultiplyPoint3x4(p)), p);
    ExpectNear((m * m.Inverse()).MultiplyPoint3x4(p), p);
}

TEST(Matrix4x4, PerspectiveMapsNearAndFarToClipEnds) {
    Matrix4x4 p = Matrix4x4::Perspective(60, 1, 1, 100);
    EXPECT_NEAR(p.MultiplyPoint({0, 0, 1}).z, -1.0f, 1e-4f);
    // At the far plane w is 100, so depth 1 appears only after the division by w.
    EXPECT_NEAR(p.MultiplyPoint({0, 0, 100}).z, 1.0f, 1e-4f);
}

TEST(Color, ParseHtmlAcceptsTheUsualFormsAndRefusesTheRest) {
    // Short forms double each digit, so #f008 has alpha 0x88, which is 136. The # is optional, and
    // alpha defaults to opaque.
    struct Case {
        const char* text;
        std::optional<Color> expected;
    } cases[] = {
        {"#FF0000", Color(1, 0, 0, 1)},
        {"00ff00", Color(0, 1, 0, 1)},
        {"#0000FF80", Color(0, 0, 1, 128 / 255.0f)},
        {"#fff", Color(1, 1, 1, 1)},
        {"#f008", Color(1, 0, 0, 136 / 255.0f)},
        {"#GG0000", std::nullopt},
        {"#12345", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        auto got = Color::ParseHtml(c.text);
        // Must stop the test on a mismatch, because the checks below read c.expected whenever got
        // has a value.
        ASSERT_EQ(got.has_value(), c.expected.has_value()) << c.text;
        if (got) {
            EXPECT_NEAR(got->r, c.expected->r, 1e-6f) << c.text;
            EXPECT_NEAR(got->g, c.expected->g, 1e-6f) << c.text;
            EXPECT_NEAR(got->b, c.expected->b, 1e-6f) << c.text;
            EXPECT_NEAR(got->a, c.expected->a, 1e-6f) << c.text;
        }
    }
}

}  // namespace
}  // namespace engine
