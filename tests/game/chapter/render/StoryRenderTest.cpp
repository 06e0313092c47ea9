// The home screen's story drawn under a private Xvfb, as a player sees it: at level 16 the chapter scene
// with the first three items earned in colour and the last two as dark silhouettes, and the stories page
// with its chapter cards; then every chapter's scene at its first level, nothing earned, and once its last
// item is in, everything earned. Each picture is saved (to ZORV_SCREENSHOT_DIR when set) and checked where
// its parts must show.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "app/App.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "game/chapter/ChapterCompleteCanvas.h"
#include "game/chapter/StoriesPageUIController.h"
#include "game/chapter/StoryController.h"
#include "game/foundation/Configs.h"
#include "game/home/HolderPageController.h"
#include "game/home/MenuController.h"
#include "game/home/QuestItemDelivery.h"
#include "game/home/RoadMapController.h"
#include "game/home/SelectHolder.h"
#include "game/home/StoryMaskController.h"
#include "game/story/StoriesManager.h"
#include "tests/support/ScreenShare.h"
#include "tests/support/StoryIntros.h"
#include "tests/support/WindowedAppTest.h"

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

class StoryRender : public WindowedAppTest {
  protected:
    StoryRender() : WindowedAppTest("zorv-story-render") {}
    // Home at that 1-based level, past the chapters' intros; questWon: that level was just won.
    void Boot(int level, bool questWon = false) {
        app::AppOptions o;
        o.level = level;
        Open(o);
        if (!Opened()) return;
        story_intros::MarkAllSeen();
        Configs::IsNextLevel = questWon;
        game->EnterFirstScene();
    }
    void BootAtHome(int level) {
        Boot(level);
        if (!Opened()) return;
        for (int i = 0; i < 900 && !HomeReady(); ++i) game->RunFrames(1);
        ASSERT_TRUE(HomeReady());
        game->RunFrames(20);
    }
    static bool HomeReady() {
        MenuController* menu = MenuController::Instance();
        StoriesPageUIController* page = StoriesPageUIController::Instance();
        return menu && menu->CanPlayGame && page && !page->Cards().empty();
    }
    engine::Image Shot(const std::string& name) {
        return screen_share::SaveAndCapture(*game->GetRenderer(), data.ScreenshotPath(name));
    }
};

TEST_F(StoryRender, EarnedItemsShowInColourAndTheRestAsSilhouettes) {
    BootAtHome(16);
    if (!Opened()) return;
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
    BootAtHome(16);
    if (!Opened()) return;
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

// The mean difference of two pictures (sum of the channels' differences, 0..765) over a square around a
// screen point.
float Difference(const engine::Image& a, const engine::Image& b, engine::Vector2 at, int half) {
    float sum = 0;
    int n = 0;
    for (int y = static_cast<int>(at.y) - half; y < static_cast<int>(at.y) + half; ++y)
        for (int x = static_cast<int>(at.x) - half; x < static_cast<int>(at.x) + half; ++x) {
            const auto p = a.AtScreen(x, y), q = b.AtScreen(x, y);
            sum += static_cast<float>(std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b));
            ++n;
        }
    return n ? sum / static_cast<float>(n) : 0;
}

class ChapterSceneRender : public StoryRender, public ::testing::WithParamInterface<int> {
  protected:
    static nlohmann::json ChapterRecord(int chapter) {
        std::ifstream in(std::filesystem::path(ZORV_SOURCE_DIR) /
                         fmt::format("assets/Resources/Stories/Chapters/{:02}.json", chapter));
        return nlohmann::json::parse(in).at("chapter");
    }
    // The last quest's delivery has played to its closing line and the road map has moved on: the scene
    // with every item in, before the chapter-complete popup comes over it.
    bool LastItemIn(int levelEnd) {
        StoryMaskController* mask = StoryMaskController::instance.Get();
        if (mask && mask->view && mask->view->btnContinue->IsActiveAndEnabled()) mask->ContinueClick();
        RoadMapController* road = RoadMapController::Instance();
        HolderPageController* pages = HolderPageController::Instance();
        if (!road || !pages || !mask) return false;
        // The home page fades back in once the road map goes on: the picture waits for it.
        const auto* page = pages->pageView[2].rectTransform->GetComponent<engine::CanvasGroup>();
        return road->questItemDelivery->isFinishRewardConverstation && (!page || page->GetAlpha() == 1) &&
               Configs::LevelIndex == levelEnd && mask->view->mask_bot->GetSizeDelta().y == 0 &&
               engine::Camera::Main()->GetOrthographicSize() == 5 &&
               !engine::FindObjectOfType<ChapterCompleteCanvas>();
    }
    // Where each quest's story object stands on screen; dress items go onto the heroine, not a spot.
    static std::vector<std::pair<std::string, engine::Vector2>> Spots() {
        std::vector<std::pair<std::string, engine::Vector2>> spots;
        ChapterController* scene = StoryController::Instance()->GetCurrentChapterController();
        if (!scene) return spots;
        for (const Quest& quest : StoriesManager::Instance->GetCurrentChapter().Quests) {
            const StoryObject* object = scene->GetStoryObjectType(quest);
            if (!object || object->objectType != ObjectType::ObjectItem) continue;
            const engine::Vector3 s =
                engine::Camera::Main()->WorldToScreenPoint(object->GetTransform().GetPosition());
            spots.emplace_back(quest.focusPart, engine::Vector2{s.x, s.y});
        }
        return spots;
    }
};

// At the chapter's first level every spot shows its item's silhouette, dark and grey; once the last item
// is in, every spot has changed to its item's picture. Squares of 24 pixels keep clear of the debug button
// beside the first spot.
TEST_P(ChapterSceneRender, EarnedItemsShowInColourAndUnearnedOnesAsSilhouettes) {
    const int number = GetParam();
    const nlohmann::json record = ChapterRecord(number);
    const int levelEnd = record.at("levelEnd").get<int>();
    BootAtHome(record.at("levelStart").get<int>());
    if (!Opened()) return;
    ASSERT_EQ(StoriesManager::Instance->GetCurrentChapter().id, std::to_string(number));
    const engine::Image start = Shot(fmt::format("chapter-scene-{}-start.png", number));
    const auto spots = Spots();
    ASSERT_GE(spots.size(), 4u);
    for (const auto& [name, at] : spots) {
        EXPECT_LT(Saturation(start, at, 12), 35) << name << " is not earned yet: a silhouette";
    }

    game.reset();
    Boot(levelEnd, true);
    if (!Opened()) return;
    bool in = false;
    for (int i = 0; i < 3000 && !(in = LastItemIn(levelEnd)); ++i) game->RunFrames(1);
    ASSERT_TRUE(in) << "the last item's delivery did not end";
    ASSERT_EQ(StoriesManager::Instance->GetCurrentChapter().id, std::to_string(number));
    const engine::Image finish = Shot(fmt::format("chapter-scene-{}-finish.png", number));
    ASSERT_EQ(Spots(), spots) << "the scene stands where it stood";
    for (const auto& [name, at] : spots) {
        EXPECT_GT(Difference(start, finish, at, 12), 35)
            << name << " is earned: its picture replaced the silhouette";
    }
}

INSTANTIATE_TEST_SUITE_P(Chapters, ChapterSceneRender, ::testing::Range(1, 7),
                         [](const auto& info) { return "Chapter" + std::to_string(info.param); });

}  // namespace
