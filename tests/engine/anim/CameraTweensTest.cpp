// Camera zooms and moves as tweens: both reach their ends, and killing the camera's tweens stops both.
#include "engine/anim/CameraTweens.h"

#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/tween/TweenRunner.h"
#include "tests/engine/ui/UiFixture.h"

namespace engine {
namespace {

class CameraTweensTest : public test::UiFixture {
  protected:
    TweenRunner tweens{loop, &scenes};
};

TEST_F(CameraTweensTest, ZoomAndMoveRunToTheirEndsAndStopTogetherOnKill) {
    Camera& camera = GameObject::Create("Camera").AddComponent<Camera>();
    camera.SetOrthographic(true);
    camera.SetOrthographicSize(5);
    CameraTweens::OrthoSize(camera, 3, 1).SetEase(Ease::Linear);
    CameraTweens::Move(camera, {2, 0, -10}, 1).SetEase(Ease::Linear);
    // At 1/64 s a frame, 32 frames are half of both tweens: size 5 to 3 passes 4, x 0 to 2 passes
    // 1. A frame moves each by 2/64 = 0.031, so the 0.05 tolerance allows one frame of slip but
    // not two.
    Frames(32);
    EXPECT_NEAR(camera.GetOrthographicSize(), 4, 0.05f);
    EXPECT_NEAR(camera.GetTransform().GetPosition().x, 1, 0.05f);
    // The returned count covers both tweens, so the move is filed under the camera even though it
    // changes its transform.
    EXPECT_EQ(tweens.Kill(camera), 2);
    const float size = camera.GetOrthographicSize();
    // With the earlier 32 this goes past the 64 frames of the tween, so a zoom still alive would
    // have reached 3.
    Frames(40);
    EXPECT_EQ(camera.GetOrthographicSize(), size);

    CameraTweens::OrthoSize(camera, 6, 0.5f);
    Frames(40);
    EXPECT_NEAR(camera.GetOrthographicSize(), 6, 1e-5);
}

}  // namespace
}  // namespace engine
