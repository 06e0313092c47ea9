// The home scene's pager and bottom bar in the real app booted headless, tapped through the real pointer
// path: the bar's taps, the highlight, the shop page made once, the quick page changes and a swipe.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>

#include "StartupHarness.h"
#include "engine/scene/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/economy/HeaderUIManager.h"
#include "game/economy/ShopController.h"
#include "game/foundation/Configs.h"
#include "game/home/BottomButton.h"
#include "game/home/HolderPageController.h"
#include "game/home/MenuController.h"
#include "game/home/SelectHolder.h"
#include "game/level_screens/LevelInfoCanvas.h"

namespace {

using startup_test::FreshDir;
using startup_test::StartupHarness;

// Boots the whole app for each test and leaves it on the home screen ready for Play. The harness
// is built from the data directory, so dataDir has to stay declared above h: members are
// initialised in declaration order.
class HomePagesTest : public ::testing::Test {
  protected:
    HomePagesTest() : dataDir(FreshDir("home-pages")), h(dataDir) {
        Configs::LevelIndex = 1;  // past the first level: no first-game tutorial covers the bar
        // A constructor cannot use ASSERT, which returns a value-less result, so a failed boot is
        // only recorded here and the test body still runs.
        EXPECT_TRUE(h.EnterUntilPlay());
        h.Step(30);  // the pages' first fade, which the first level's longer start used to cover
    }
    ~HomePagesTest() override {
        // The destructor body runs before h is destroyed, so the game is released by hand first;
        // otherwise the directory would be removed under a running app.
        h.game.reset();
        std::filesystem::remove_all(dataDir);
    }

    static SelectHolder& Bar() { return *SelectHolder::Instance(); }
    static HolderPageController& Pages() { return *HolderPageController::Instance(); }
    // Slots follow pageView: 0 stories, 1 shop, 2 home. The bar's buttons run in another order, 0
    // shop, 1 home, 2 stories, so a button index must not be passed here.
    static float PageAlpha(int slot) {
        return Pages().pageView[static_cast<std::size_t>(slot)].canvasGroup->GetAlpha();
    }
    // The pager moves as one strip: x is 0 on home, plus one canvas width on stories and minus one
    // on the shop.
    static float PagerX() {
        return Pages().GetGameObject().GetComponent<engine::RectTransform>()->GetAnchoredPosition().x;
    }
    // Taps a bar button and waits out its interstitial and the slide.
    void TapButton(int arrayIndex) {
        h.TapUi(*Bar().buttons[static_cast<std::size_t>(arrayIndex)]);
        // The wait's result is not checked; a highlight still moving after 600 frames shows up in
        // the caller's expectations.
        h.StepUntil([] { return !Bar().IsHighlightMoving(); }, 600);
        h.Step(20);
    }

    std::filesystem::path dataDir;
    StartupHarness h;
};

TEST_F(HomePagesTest, TheHomeSceneOpensOnTheHomePageWithTheHomeButtonSelected) {
    EXPECT_EQ(Pages().currentPage, PageType::HOME);
    // The bar counts its pages from 1, so home, button 1 in the array, reads as 2.
    EXPECT_EQ(Bar().currentPage, 2);
    EXPECT_FLOAT_EQ(PageAlpha(2), 1);
    EXPECT_FLOAT_EQ(PageAlpha(0), 0);
    EXPECT_FLOAT_EQ(PageAlpha(1), 0);
    EXPECT_FALSE(Pages().shopPage) << "the shop page waits for its first visit";
    EXPECT_GT(Pages().canvasWidth, 0);
}

TEST_F(HomePagesTest, TappingTheBarSlidesToEachPageAndTheHighlightFollows) {
    const float width = Pages().canvasWidth;
    const float highlightY = Bar().xanh->GetLocalPosition().y;
    struct Case {
        int button;
        PageType page;
        int slot;
        float pagerX;
    };
    // Starting from home, the cases go to stories, then across two pages to the shop, then back.
    // Button 2, for example, must give bar page 3, slot 0 opaque and the pager at plus one width.
    for (const Case& c : {Case{2, PageType::STORIES, 0, width}, Case{0, PageType::SHOP, 1, -width},
                          Case{1, PageType::HOME, 2, 0.f}}) {
        SCOPED_TRACE(c.button);
        TapButton(c.button);
        EXPECT_EQ(Pages().currentPage, c.page);
        EXPECT_EQ(Bar().currentPage, c.button + 1);
        EXPECT_FLOAT_EQ(PagerX(), c.pagerX);
        for (int slot = 0; slot < 3; ++slot) EXPECT_FLOAT_EQ(PageAlpha(slot), slot == c.slot ? 1.f : 0.f);
        EXPECT_FLOAT_EQ(Bar().xanh->GetLocalPosition().x, Bar().xanhPosX[static_cast<std::size_t>(c.button)]);
        EXPECT_FLOAT_EQ(Bar().xanh->GetLocalPosition().y, highlightY) << "the highlight slides along the bar";
        EXPECT_EQ(HeaderUIManager::Instance()->isShow, c.page == PageType::HOME)
            << "the header belongs to the home page";
    }
}

// Lines of the analytics log that hold every one of the texts.
int AnalyticsLines(const std::filesystem::path& dir, std::initializer_list<const char*> texts) {
    // A log that does not exist yet gives a failed stream, so the loop never runs and the count is
    // 0.
    std::ifstream log(dir / "analytics.jsonl");
    int count = 0;
    for (std::string line; std::getline(log, line);) {
        bool all = true;
        // Plain substring search: the texts may stand anywhere in the line and in any order, but
        // all on the same line.
        for (const char* t : texts) all = all && line.find(t) != std::string::npos;
        count += all ? 1 : 0;
    }
    return count;
}

TEST_F(HomePagesTest, TheShopPageIsMadeOnTheFirstVisitAndKept) {
    TapButton(0);
    EXPECT_EQ(AnalyticsLines(dataDir, {"shop_open", "click_home"}), 1)
        << "a tap on the shop button is a visit";
    ASSERT_TRUE(h.StepUntil([] { return static_cast<bool>(Pages().shopPage); }, 120));
    const engine::GameObject* first = Pages().shopPage.Get();
    EXPECT_TRUE(first->GetComponent<ShopController>());
    EXPECT_EQ(first->GetParent(), &Pages().pageView[1].rectTransform->GetGameObject());
    TapButton(1);
    TapButton(0);
    // Comparing addresses shows the page was kept; the count below also catches a second shop made
    // beside it.
    EXPECT_EQ(Pages().shopPage.Get(), first);
    EXPECT_EQ(h.game->Scenes().FindObjectsOfType<ShopController>().size(), 1u);
}

TEST_F(HomePagesTest, TappingTheSelectedButtonOrSwipingOverTheBarChangesNothing) {
    TapButton(1);
    EXPECT_EQ(Pages().currentPage, PageType::HOME);
    EXPECT_FALSE(Bar().IsHighlightMoving());

    const auto corners = Bar().GetGameObject().GetComponent<engine::RectTransform>()->GetWorldCorners();
    // Corners 0 and 2 are diagonal opposites, so their mean is the bar's middle height.
    const float y = (corners[0].y + corners[2].y) * 0.5f;
    engine::Input::QueuePointerDown({corners[0].x + 40, y});
    // Each move is queued after a step, so the press gets a frame of its own and every move lands
    // in a separate frame. The drag goes from 40 to 840 units right of the bar's left edge.
    for (int i = 1; i <= 10; ++i) {
        h.Step();
        engine::Input::QueuePointerMove({corners[0].x + 40 + 80.f * i, y});
    }
    engine::Input::QueuePointerUp({corners[2].x - 40, y});
    h.Step(30);
    EXPECT_EQ(Pages().currentPage, PageType::HOME);
    EXPECT_EQ(Bar().currentPage, 2);
}

TEST_F(HomePagesTest, TheQuickChangesSwitchPagesAndTheHeaderShopButtonOpensTheShopPage) {
    ASSERT_TRUE(HeaderUIManager::openShop);
    HeaderUIManager::openShop();
    h.Step(30);
    EXPECT_EQ(Pages().currentPage, PageType::SHOP);
    EXPECT_EQ(Bar().currentPage, 1);
    // The instance is tested first, so the close button is read only once a shop exists.
    EXPECT_FALSE(ShopController::Instance() && ShopController::Instance()->btnClose->IsActiveSelf())
        << "as a page the shop has no close button";

    Bar().QuickShowStoryPage();
    h.Step(30);
    EXPECT_EQ(Pages().currentPage, PageType::STORIES);
    EXPECT_FALSE(HeaderUIManager::Instance()->isShow);

    Bar().QuickShowHome();
    h.Step(30);
    EXPECT_EQ(Pages().currentPage, PageType::HOME);
    EXPECT_TRUE(HeaderUIManager::Instance()->isShow);
}

TEST_F(HomePagesTest, TheShopFromAnOpenPreLevelPopupClosesThePopupFirst) {
    Configs::LevelIndex = 3;  // past the first level, Play opens the pre-level popup
    MenuController::Instance()->PlayGame();
    // The instance is checked before its active state because the popup may not exist until Play
    // opens it.
    ASSERT_TRUE(h.StepUntil(
        [] { return LevelInfoCanvas::Instance && LevelInfoCanvas::Instance->GetGameObject().IsActiveSelf(); },
        60));
    h.Step(30);
    HeaderUIManager::openShop();
    h.Step(60);
    EXPECT_FALSE(LevelInfoCanvas::Instance->GetGameObject().IsActiveSelf());
    EXPECT_EQ(Pages().currentPage, PageType::SHOP);
}

TEST_F(HomePagesTest, AnUnknownPageIndexShowsTheStoriesPageAndKeepsTheCurrentPage) {
    // 7 matches no page: the view falls back to slot 0, stories, while currentPage stays HOME, so
    // the two differ afterwards.
    Pages().ChangePage(7);
    h.Step(30);
    EXPECT_EQ(Pages().currentPage, PageType::HOME);
    EXPECT_FLOAT_EQ(PageAlpha(0), 1);
    EXPECT_FLOAT_EQ(PageAlpha(2), 0);
}

}  // namespace
