// The home scene's camera moves and its shared effect, in the real app booted headless.
#include <gtest/gtest.h>

#include <filesystem>

#include "StartupHarness.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Transform.h"
#include "game/home/CameraController.h"
#include "game/home/VfxController.h"

namespace {

using startup_test::FreshDir;
using startup_test::StartupHarness;

class HomeCameraTest : public ::testing::Test {
  protected:
    // The folder is declared before the harness, which is built from it. A constructor can't use
    // ASSERT_TRUE, which returns from the function, so after a failed boot the test body still
    // runs.
    HomeCameraTest() : dataDir(FreshDir("home-camera")), h(dataDir) {
        h.Enter();
        EXPECT_TRUE(h.StepUntil([&] { return h.AtMenu() && CameraController::instance; }, 600));
    }
    ~HomeCameraTest() override {
        // The harness is a member and would outlive this body, so the game is ended by hand before
        // its folder is deleted.
        h.game.reset();
        std::filesystem::remove_all(dataDir);
    }
    std::filesystem::path dataDir;
    StartupHarness h;
};

TEST_F(HomeCameraTest, AZoomKeepsTheCameraDepthAndBackToNormalEndsAtTheNormalFraming) {
    engine::Camera& camera = *CameraController::instance->mainCamera;
    EXPECT_FLOAT_EQ(camera.GetOrthographicSize(), 5);
    // A depth of -12 differs from both the target's 7 and the normal -10, so the check below can
    // tell which one the zoom used.
    camera.GetTransform().SetPosition({0, 0, -12});
    CameraController::instance->ZoomToPos(4.5f, {1, 2, 7}, 0.65f);
    // At 60 frames a second, 0.65 s is 39 frames, which leaves 11 to spare.
    h.Step(50);
    EXPECT_FLOAT_EQ(camera.GetOrthographicSize(), 4.5f);
    const engine::Vector3 zoomed = camera.GetTransform().GetPosition();
    EXPECT_FLOAT_EQ(zoomed.x, 1);
    EXPECT_FLOAT_EQ(zoomed.y, 2);
    EXPECT_FLOAT_EQ(zoomed.z, -12) << "the zoom keeps z";

    engine::Task<void> back = CameraController::instance->BackToNormal();
    EXPECT_FALSE(back.IsDone());
    ASSERT_TRUE(h.StepUntil([&] { return back.IsDone(); }, 60));
    EXPECT_FLOAT_EQ(camera.GetOrthographicSize(), 5);
    const engine::Vector3 normal = camera.GetTransform().GetPosition();
    EXPECT_FLOAT_EQ(normal.x, 0);
    EXPECT_FLOAT_EQ(normal.y, 0);
    // Unlike the zoom, the way back sets the depth too: -10, not the -12 given above.
    EXPECT_FLOAT_EQ(normal.z, -10);
}

TEST_F(HomeCameraTest, TheSharedEffectRestartsAtTheNewPointWithItsOldParticlesCleared) {
    VfxController& vfx = *VfxController::instance;
    engine::ParticleSystem& effect = *vfx.vfxEx;
    vfx.PlayVfx(VfxType::EX, {1, 1, 0});
    h.Step(5);
    // Kept as the measure for the second burst, which is counted after the same five steps;
    // leftovers from the first would raise that number.
    const int first = effect.GetParticleCount();
    ASSERT_GT(first, 0);
    vfx.PlayVfx(VfxType::EX, {-2, 3, 0});
    // No frame is stepped in between, so the clearing has to happen inside PlayVfx itself.
    EXPECT_EQ(effect.GetParticleCount(), 0) << "the old particles are cleared";
    EXPECT_TRUE(effect.IsPlaying());
    const engine::Vector3 at = effect.GetTransform().GetPosition();
    EXPECT_FLOAT_EQ(at.x, -2);
    EXPECT_FLOAT_EQ(at.y, 3);
    h.Step(5);
    EXPECT_EQ(effect.GetParticleCount(), first) << "one burst again, not two";
}

}  // namespace
