// The home screen's story drawn under a private Xvfb, as a player sees it at level 16: the chapter scene
// with the first three items earned in colour and the last two as dark silhouettes, and the stories page
// with its chapter cards. Each picture is saved (to ZORV_SCREENSHOT_DIR when set) and checked where its
// parts must show.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/App.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "game/chapter/StoriesPageUIController.h"
#include "game/chapter/StoryController.h"
#include "game/home/MenuController.h"
#include "game/home/SelectHolder.h"
#include "game/story/StoriesManager.h"
#include "tests/engine/render/XvfbDisplay.h"
#include "tests/support/StoryIntros.h"
#include "tests/support/TempDir.h"

extern "C" const char* __asan_default_options() {
    return "detect_leaks=0";
}

namespace {

// The average saturation (max - min channel, 0..255) of a square of the picture around a screen point.
float Saturation(const engine::Image& image, engine::Vector2 at, int half = 20) {
    float sum = 0;
    int n = 0;
    for (int y = static_cast<int>(at.y) - half; y < static_cast<int>(at.y) + half; ++y)
        for (int x = static_cast<int>(at.x) - half; x < static_cast<int>(at.x) + half; ++x) {
            const auto p = image.AtScreen(x, y);
            sum += static_cast<float>(std::max({p.r, p.g, p.b}) - std::min({p.r, p.g, p.b}));
            ++n;
        }
    return n ? sum / static_cast<float>(n) : 0;
}

class StoryRender : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!display.IsReady()) GTEST_SKIP() << "Xvfb is not installed";
        engine::Log::SetQuiet(true);
        app::AppOptions o;
        o.fixedDt = 1.0 / 60.0;
        o.dataDir = data.Path().string();
        o.level = 16;
        game = std::make_unique<app::App>(o);
        ASSERT_NE(game->GetRenderer(), nullptr);
        engine::Input::Reset();
        story_intros::MarkAllSeen();
        game->EnterFirstScene();
        for (int i = 0; i < 900 && !HomeReady(); ++i) game->RunFrames(1);
        ASSERT_TRUE(HomeReady());
        game->RunFrames(20);
    }
    void TearDown() override {
        game.reset();
        engine::Log::SetQuiet(false);
    }
    static bool HomeReady() {
        MenuController* menu = MenuController::Instance();
        StoriesPageUIController* page = StoriesPageUIController::Instance();
        return menu && menu->CanPlayGame && page && !page->Cards().empty();
    }
    engine::Image Shot(const std::string& name) {
        EXPECT_TRUE(game->GetRenderer()->SaveScreenshot(data.ScreenshotPath(name)));
        std::optional<engine::Image> frame = game->GetRenderer()->CaptureFrame();
        EXPECT_TRUE(frame);
        return frame ? *frame : engine::Image{};
    }
    engine::test::XvfbDisplay display;
    const engine::TempDir data{"zorv-story-render"};
    std::unique_ptr<app::App> game;
};

TEST_F(StoryRender, EarnedItemsShowInColourAndTheRestAsSilhouettes) {
    engine::Image image = Shot("chapter-scene.png");
    ChapterController* scene = StoryController::Instance()->GetCurrentChapterController();
    ASSERT_NE(scene, nullptr);
    const Chapter& chapter = StoriesManager::Instance->GetCurrentChapter();
    engine::Camera& camera = *engine::Camera::Main();
    auto at = [&](const Quest& q) {
        const engine::Vector3 s = camera.WorldToScreenPoint(scene->GetQuestItemPos(q)->GetPosition());
        return engine::Vector2{s.x, s.y};
    };
    for (int earned : {0, 1, 2})
        for (int locked : {3, 4})
            EXPECT_GT(Saturation(image, at(chapter.Quests[static_cast<std::size_t>(earned)])),
                      Saturation(image, at(chapter.Quests[static_cast<std::size_t>(locked)])) + 10)
                << chapter.Quests[static_cast<std::size_t>(earned)].focusPart << " against "
                << chapter.Quests[static_cast<std::size_t>(locked)].focusPart;
}

TEST_F(StoryRender, TheStoriesPageShowsTheCurrentChaptersCardWithItsPlayButton) {
    SelectHolder::Instance()->QuickShowStoryPage();
    game->RunFrames(40);
    engine::Image image = Shot("stories-page.png");
    StoryChapterElement& current = *StoriesPageUIController::Instance()->Cards().at(0);
    ASSERT_TRUE(current.btnHelp->IsActiveInHierarchy());
    const engine::Rect help = engine::RectTransformUtility::GetScreenRect(
        *current.btnHelp->GetComponent<engine::RectTransform>(), nullptr);
    EXPECT_GT(Saturation(image, {help.x + help.width / 2, help.y + help.height / 2}, 8), 60)
        << "the green Play pill is drawn";
}

}  // namespace
