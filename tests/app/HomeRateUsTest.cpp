// The rate-us popup in the real app booted headless: the home flow opens it once in a player's life, after
// the win that makes level 15 the next one, and only five stars lead to the store page.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "StartupHarness.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/Transform.h"
#include "engine/system/UrlOpener.h"
#include "engine/ui/UiImage.h"
#include "game/foundation/Configs.h"
#include "game/home/MenuController.h"
#include "game/home/RateUsController.h"
#include "game/home/RateUsStarSelect.h"

namespace {

using startup_test::FindVisibleButton;
using startup_test::FreshDir;
using startup_test::StartupHarness;

// The store link goes to a recorder instead of a browser, so a test can count the openings. The
// data folder stays for the whole test, which lets a second start see what the first one stored.
class HomeRateUsTest : public ::testing::Test {
  protected:
    HomeRateUsTest() : dataDir(FreshDir("home-rate")) {
        // The opener captures this fixture and is global, so it must not outlive the fixture. The
        // destructor's body resets it while the recording vector still exists.
        engine::UrlOpener::SetOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
    }
    ~HomeRateUsTest() override {
        engine::UrlOpener::SetOpener({});
        std::filesystem::remove_all(dataDir);
    }
    // A start whose home flow follows the win of the level with index wonIndex.
    std::unique_ptr<StartupHarness> BootAfterWinning(int wonIndex) {
        auto h = std::make_unique<StartupHarness>(dataDir);
        // The index is that of the level just won, and the home flow moves it on: 13 is level 14,
        // and after the flow the index reads 14, so level 15 is next. These values are set before
        // Enter, because the flow acts on them when the home screen starts.
        Configs::LevelIndex = wonIndex;
        Configs::IsNextLevel = true;
        Configs::UpdateLevelChess = true;
        Configs::StarChess = 1;
        h->Enter();
        EXPECT_TRUE(h->StepUntil([&] { return h->AtMenu(); }, 600));
        return h;
    }
    // False while there is no menu controller, and false while the home flow still has something
    // to show. The tests use it as the sign that the flow has finished.
    static bool PlayAllowed() {
        return MenuController::Instance() && MenuController::Instance()->CanPlayGame;
    }
    // Dereferences the popup's instance, so it may be called just while the popup exists.
    static int LitStars() {
        int lit = 0;
        for (const auto& star : RateUsController::instance->stars) lit += star->IsLit() ? 1 : 0;
        return lit;
    }

    std::filesystem::path dataDir;
    std::vector<std::string> opened;
};

TEST_F(HomeRateUsTest, OnlyFiveStarsOpenTheStorePageAndThePopupNeverComesBack) {
    {
        auto h = BootAfterWinning(13);
        ASSERT_TRUE(
            h->StepUntil([] { return RateUsController::instance && FindVisibleButton("BtnRateUs"); }, 900));
        h->Step(30);
        EXPECT_EQ(static_cast<int>(Configs::LevelIndex), 14);
        // The key is written before the player has answered. That is why stopping the app with the
        // popup open also counts as having asked.
        EXPECT_TRUE(engine::Prefs::HasKey(MenuController::kRateUsKey)) << "stored before it opens";
        EXPECT_FALSE(PlayAllowed()) << "the flow waits for the popup";
        RateUsController& rate = *RateUsController::instance;
        // -1 stands for no star chosen yet, which matches the count of zero lit stars.
        EXPECT_EQ(rate.rateStar, -1);
        EXPECT_EQ(LitStars(), 0);
        EXPECT_FALSE(rate.txtOkActive->IsActiveSelf());
        const engine::Vector3 hand = rate.handTF->GetPosition();
        const engine::Vector3 fifth = rate.stars[4]->GetTransform().GetPosition();
        EXPECT_GT(hand.x, fifth.x);
        // World y grows upwards, so a smaller y puts the hand below the star, as the larger x puts
        // it to the right.
        EXPECT_LT(hand.y, fifth.y) << "the hand points at the fifth star from below right";

        // Stars are indexed from zero and light up to the one tapped: index 2 lights three, and
        // index 4 lights all five.
        h->TapUi(*rate.stars[2]);
        EXPECT_EQ(LitStars(), 3);
        h->TapUi(*FindVisibleButton("BtnRateUs"));
        h->Step(30);
        // The confirm button is there but does nothing below five stars: no page is requested and
        // the popup stays open for another choice.
        EXPECT_TRUE(opened.empty()) << "three stars rate nothing";
        EXPECT_TRUE(RateUsController::instance);

        h->TapUi(*rate.stars[4]);
        EXPECT_EQ(LitStars(), 5);
        EXPECT_TRUE(rate.txtOkActive->IsActiveSelf());
        h->TapUi(*FindVisibleButton("BtnRateUs"));
        // Once this wait succeeds the popup is gone, so the reference rate must not be used after
        // it. The checks below go through the instance pointer instead.
        ASSERT_TRUE(h->StepUntil(PlayAllowed, 300)) << "closing lets the flow go on";
        EXPECT_FALSE(RateUsController::instance);
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_EQ(opened[0], "https://play.google.com/store/apps/details?id=com.studio.zorv");
    }
    // A later pass at the same level, also after a restart, does not ask again.
    auto h = std::make_unique<StartupHarness>(dataDir);
    // No win is set up this time, so the level index has to come from the saved data, where the
    // first run left 14.
    h->Enter();
    ASSERT_TRUE(h->StepUntil([&] { return h->AtMenu(); }, 600));
    // Waiting for the flow to finish is what gives the last check its meaning: the popup has had
    // its chance to open and did not.
    ASSERT_TRUE(h->StepUntil(PlayAllowed, 600));
    EXPECT_EQ(static_cast<int>(Configs::LevelIndex), 14);
    EXPECT_FALSE(RateUsController::instance);
}

TEST_F(HomeRateUsTest, AnAppStoppedWhileThePopupShowsDoesNotAskASecondTime) {
    {
        auto h = BootAfterWinning(13);
        // The scope ends right after the popup appears, with no star tapped and nothing closed,
        // which is how a stopped app leaves the saved data.
        ASSERT_TRUE(h->StepUntil([] { return static_cast<bool>(RateUsController::instance); }, 900));
    }
    auto h = std::make_unique<StartupHarness>(dataDir);
    h->Enter();
    ASSERT_TRUE(h->StepUntil([&] { return h->AtMenu(); }, 600));
    ASSERT_TRUE(h->StepUntil(PlayAllowed, 600));
    EXPECT_FALSE(RateUsController::instance);
}

TEST_F(HomeRateUsTest, ClosingWithTheCloseButtonEndsItToo) {
    auto h = BootAfterWinning(13);
    ASSERT_TRUE(
        h->StepUntil([] { return RateUsController::instance && FindVisibleButton("BtnRateUs"); }, 900));
    h->Step(30);
    h->TapUi(*FindVisibleButton("BtnClose"));
    // Closing must release the flow just as a rating does, or Play would stay blocked. No store
    // page may have been requested on the way.
    ASSERT_TRUE(h->StepUntil(PlayAllowed, 300));
    EXPECT_TRUE(opened.empty());
}

}  // namespace
