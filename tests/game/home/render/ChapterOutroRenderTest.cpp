// The story's last chapter closing, drawn under a private Xvfb: after the last quest's delivery and its
// lines, the outro's night scene with the lit lighthouse fills the screen, with no home page over it. The
// picture is saved (to ZORV_SCREENSHOT_DIR when set) and checked where its parts must show.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "app/App.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/ui/WorldText.h"
#include "game/cinema/CinematicManager.h"
#include "game/cinema/Story6OutroManager.h"
#include "game/foundation/Configs.h"
#include "game/home/StoryMaskController.h"
#include "tests/support/ScreenShare.h"
#include "tests/support/TempDir.h"
#include "tests/support/WindowedAppTest.h"

// Leak checks are off in this binary: see the home render test beside it.

namespace {

using Pixel = engine::Image::Pixel;
using screen_share::ShareOf;

// The night sky and the sea behind the keepers.
bool NightBlue(const Pixel& p) {
    return p.b > p.r + 30 && p.b < 170 && p.r < 80;
}
// The lit lamp and its glow.
bool LampLight(const Pixel& p) {
    return p.r > 220 && p.g > 170 && p.b < 190;
}

class ChapterOutroRender : public WindowedAppTest {
  protected:
    ChapterOutroRender() : WindowedAppTest("zorv-outro-render") {}
    void SetUp() override {
        app::AppOptions o;
        o.level = 201;  // the story's last quest, won
        Open(o);
        if (!Opened()) return;
        Configs::IsNextLevel = true;
        game->EnterFirstScene();
    }
    static Story6OutroManager* Outro() {
        CinematicManager* cinema = CinematicManager::Instance();
        return cinema ? dynamic_cast<Story6OutroManager*>(cinema->spineCinematic.Get()) : nullptr;
    }
};

TEST_F(ChapterOutroRender, TheLitLighthouseFillsTheScreenWithNoHomePageOverIt) {
    // The closing lines are read through, as the player confirms them.
    bool spoke = false;
    for (int i = 0; i < 3000 && !spoke; ++i) {
        if (StoryMaskController* mask = StoryMaskController::instance.Get())
            if (mask->view && mask->view->btnContinue->GetGameObject().IsActiveInHierarchy())
                mask->ContinueClick();
        Story6OutroManager* outro = Outro();
        spoke = outro && outro->isPlaying && !outro->txt_boy_chat->GetText().empty();
        game->RunFrames(1);
    }
    ASSERT_TRUE(spoke) << "the outro never reached the keeper's line";
    game->RunFrames(45);  // the line is typed and the camera pulls back
    const engine::Image image =
        screen_share::SaveAndCapture(*game->GetRenderer(), data.ScreenshotPath("chapter-6-outro.png"));
    const float w = static_cast<float>(image.width), h = static_cast<float>(image.height);
    EXPECT_GT(ShareOf(image, {0, 0, w, h}, NightBlue), 0.5f) << "the night scene, not the home page";
    EXPECT_GT(ShareOf(image, {0, h * 0.4f, w, h * 0.6f}, LampLight), 0.003f) << "the lamp is lit";
}

}  // namespace
