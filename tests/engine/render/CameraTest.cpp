// Camera conversions between world, screen and viewport space, headless (no renderer needed).
#include "engine/render/Camera.h"

#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "engine/core/FrameLoop.h"
#include "engine/render/Screen.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"

namespace engine {
namespace {

// Projects known world points and compares the results with pixel positions worked out by hand, or
// maps a point to the screen and back. SetUp fixes a 540 by 960 screen, whose centre is (270,
// 480), and loads an empty scene before MakeCamera creates objects. GoogleTest builds a new
// fixture for each test. The members are declared in dependency order: the loop needs the clock,
// and the scene manager needs the loop.
class CameraTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Screen::SetSize(540, 960);
        scenes.RegisterScene("S", [](Scene&) {});
        scenes.LoadSceneImmediate("S");
    }
    Camera& MakeCamera(Vector3 pos, Vector3 euler) {
        GameObject& g = GameObject::Create("Cam");
        g.GetTransform().SetPosition(pos);
        g.GetTransform().SetEulerAngles(euler);
        return g.AddComponent<Camera>();
    }
    ManualClock clock;
    FrameLoop loop{clock};
    SceneManager scenes{loop};
};

void ExpectNear(Vector3 a, Vector3 b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

TEST_F(CameraTest, PointOnTheViewAxisProjectsToTheScreenCentreAtItsDistance) {
    Camera& cam = MakeCamera({0, 10, 0}, {90, 0, 0});  // looking straight down
    // The third component is the distance from the camera: from y = 10 down to the origin is 10.
    ExpectNear(cam.WorldToScreenPoint({0, 0, 0}), {270, 480, 10});
}

TEST_F(CameraTest, ScreenAxesRunRightAndUpFromTheBottomLeft) {
    Camera& cam = MakeCamera({0, 0, -10}, {0, 0, 0});
    Vector3 right = cam.WorldToScreenPoint({1, 0, 0});
    Vector3 up = cam.WorldToScreenPoint({0, 1, 0});
    EXPECT_GT(right.x, 270);
    EXPECT_NEAR(right.y, 480, 1e-3);
    EXPECT_GT(up.y, 480);
    // A 60 degree vertical view: the top edge of the screen at distance d is d * tan(30) above the axis.
    Vector3 top = cam.WorldToScreenPoint({0, 10 * std::tan(30 * 3.14159265f / 180), 0});
    // Half the view height at distance 10 is 10 * tan(30), about 5.77 units, which spans 480
    // pixels: 480 + 480 = 960.
    EXPECT_NEAR(top.y, 960, 0.05);
}

TEST_F(CameraTest, ScreenToWorldInvertsWorldToScreenForBothProjections) {
    Camera& cam = MakeCamera({1, 8, -5}, {55, 10, 0});
    for (bool ortho : {false, true}) {
        cam.SetOrthographic(ortho);
        cam.SetOrthographicSize(4);
        for (Vector3 p : {Vector3{0, 0, 0}, Vector3{-2, 1, 3}, Vector3{3, -1, 1}}) {
            Vector3 s = cam.WorldToScreenPoint(p);
            // s.z carries the depth; without it a screen position would stand for a whole line of
            // world points.
            ExpectNear(cam.ScreenToWorldPoint(s), p);
        }
    }
}

TEST_F(CameraTest, ScreenRayPassesThroughTheWorldPointDrawnThere) {
    Camera& cam = MakeCamera({0, 12, -8}, {50, 0, 0});
    for (bool ortho : {false, true}) {
        cam.SetOrthographic(ortho);
        Vector3 p{1.5f, 0.5f, 2};
        Vector3 s = cam.WorldToScreenPoint(p);
        Ray ray = cam.ScreenPointToRay({s.x, s.y});
        Vector3 toP = p - ray.origin;
        // The ray gets only x and y, so the depth is found again by projecting toP onto the
        // direction, which gives a distance if that has unit length.
        float along = Vector3::Dot(toP, ray.direction);
        EXPECT_GT(along, 0);
        ExpectNear(ray.GetPoint(along), p, 2e-3f);
    }
}

TEST_F(CameraTest, OrthographicSizeIsHalfTheViewHeight) {
    Camera& cam = MakeCamera({0, 0, -10}, {0, 0, 0});
    cam.SetOrthographic(true);
    cam.SetOrthographicSize(5);
    EXPECT_NEAR(cam.WorldToScreenPoint({0, 5, 0}).y, 960, 1e-2);
    // Half the width follows from the aspect ratio: 5 * 540 / 960 = 2.8125 units reaches the right
    // edge.
    EXPECT_NEAR(cam.WorldToScreenPoint({5 * 540.0f / 960.0f, 0, 0}).x, 540, 1e-2);
}

TEST_F(CameraTest, ARenderTextureTargetSetsThePixelSize) {
    Camera& cam = MakeCamera({0, 0, -10}, {0, 0, 0});
    cam.SetTargetTexture(RenderTexture::Create(200, 100));
    EXPECT_EQ(cam.GetPixelWidth(), 200);
    // The centre is now half of 200 by 100, no longer the screen's (270, 480).
    ExpectNear(cam.WorldToScreenPoint({0, 0, 0}), {100, 50, 10});
}

TEST_F(CameraTest, MainIsTheMarkedCameraElseTheFirstDrawingToTheScreen) {
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera& offscreen = MakeCamera({}, {});
    offscreen.SetTargetTexture(RenderTexture::Create(8, 8));
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera& screen = MakeCamera({}, {});
    EXPECT_EQ(Camera::Main(), &screen);
    Camera& marked = MakeCamera({}, {});
    // This camera was created last, so only the mark can put it ahead of the earlier one.
    marked.SetMain(true);
    EXPECT_EQ(Camera::Main(), &marked);
    // A disabled camera loses its claim even while marked, and the choice falls back to the
    // unmarked one.
    marked.SetEnabled(false);
    EXPECT_EQ(Camera::Main(), &screen);
}

}  // namespace
}  // namespace engine
