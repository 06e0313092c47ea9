// A playing video shown by a raw image on a canvas under a private virtual display: the frame reaches the
// screen through the renderer's render-texture upload, upright and in its colours.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "engine/render/Camera.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Window.h"
#include "engine/task/TaskScheduler.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/UiRenderPass.h"
#include "engine/video/VideoPlayer.h"
#include "tests/engine/render/XvfbDisplay.h"
#include "tests/engine/ui/UiFixture.h"
#include "tests/support/GlLeakSuppressions.h"

namespace engine {
namespace {

// Draws real frames on a virtual display and reads the captured pixels back. The display, window,
// renderer and pass are made once and shared through statics, while the scheduler, loop and UI
// belong to a single test. SetUp therefore ties the shared renderer to the current loop and gives
// it an overlay that draws the current UI, and TearDown takes that overlay away because it holds a
// pointer to the test object. The test prepares a clip, hands its texture to a raw image and plays
// a few frames before capturing.
class VideoRenderTest : public test::UiFixture {
  protected:
    static void SetUpTestSuite() {
        // The suite can be set up again in one process, as with repeated runs; the statics are
        // still there and are kept.
        if (display) return;
        static test::XvfbDisplay server;  // stopped at exit, after the last test
        display = &server;
        if (!display->IsReady()) return;
        // Each step needs the one before it, so a failure leaves the later pointers null and its
        // reason in error, which SetUp prints. The released objects stay alive until the process
        // ends.
        window = Window::Create(WindowDef{.width = 540, .height = 960, .title = "video test", .vsync = false},
                                error)
                     .release();
        if (window) renderer = GlRenderer::Create(*window, GlRendererDef{}, error).release();
        if (renderer) pass = new UiRenderPass();
    }
    void SetUp() override {
        if (!display->IsReady()) GTEST_SKIP() << "Xvfb is not available";
        ASSERT_TRUE(renderer) << error;
        scheduler.Install(loop);
        renderer->Install(loop);
        renderer->SetOverlay(
            [this](int w, int h, const GlRenderer::TextureName& name) { pass->Draw(ui, w, h, name); });
    }
    void TearDown() override {
        // TearDown also runs after a skipped SetUp, when there is no renderer.
        if (renderer) renderer->SetOverlay({});
    }

    TaskScheduler scheduler;
    static inline test::XvfbDisplay* display = nullptr;
    static inline Window* window = nullptr;
    static inline GlRenderer* renderer = nullptr;
    static inline UiRenderPass* pass = nullptr;
    static inline std::string error;
};

TEST_F(VideoRenderTest, RawImageShowsThePlayingFrameUpright) {
    GameObject::Create("Main Camera").AddComponent<Camera>().SetBackgroundColor({0, 0, 0, 1});
    Canvas& canvas = MakeCanvas();
    // At half scale this is 540 by 720 pixels, the same 3:4 shape as the clip, so the picture is
    // not stretched.
    RectTransform& rt = MakeRect("Video", canvas.GetTransform(), {1080, 1440});
    auto& image = rt.GetGameObject().AddComponent<RawImage>();
    auto& player = rt.GetGameObject().AddComponent<VideoPlayer>();
    player.SetSource(std::filesystem::path(ZORV_SOURCE_DIR) / "assets/Videos/Sample.mp4");
    Task<void> prepare = player.PrepareAsync();
    for (int i = 0; i < 600 && !prepare.IsDone(); ++i) {
        Frames();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(prepare.IsDone());
    prepare.Result();
    // The texture is fetched after the prepare has succeeded, when the player has its target.
    image.SetTexture(player.GetTargetTexture());
    player.Play();
    for (int i = 0; i < 5; ++i) {
        Frames();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_GT(player.GetFramesShown(), 0);

    std::optional<Image> frame = renderer->CaptureFrame();
    ASSERT_TRUE(frame);
    // The image covers 540x720 screen pixels around the centre: pink at its top, blue at its foot.
    const Image::Pixel top = frame->AtScreen(270, 480 + 340), foot = frame->AtScreen(270, 480 - 340);
    // The picture spans y from 120 to 840, and the samples at 820 and 140 lie 20 pixels inside its
    // edges. A flipped picture would swap pink and blue and fail.
    EXPECT_GT(top.r, 235);
    EXPECT_LT(top.b, foot.b + 10);
    EXPECT_GT(foot.b, 235);
    EXPECT_LT(foot.r, top.r - 40);
    // At y = 20 the point lies below the picture's foot, so the camera's black background must
    // show.
    const Image::Pixel outside = frame->AtScreen(270, 20);
    EXPECT_LT(outside.r + outside.g + outside.b, 30);
}

}  // namespace
}  // namespace engine
