// The home screen's offer buttons (daily check-in, starter pack, ad removal) and the starter pack's popup
// that opens by itself once a day, in the real app booted headless on the manual wall clock and tapped
// through the real pointer path.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "StartupHarness.h"
#include "engine/core/Clock.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "game/chapter/ChapterTransitionController.h"
#include "game/cinema/CinematicManager.h"
#include "game/economy/StarterPackManager.h"
#include "game/economy/SubscriptionAssistant.h"
#include "game/economy/offers/RemoveAdsPopUpManager.h"
#include "game/economy/offers/StarterPackUIController.h"
#include "game/economy/popups/DailyRewardController.h"
#include "game/foundation/Configs.h"
#include "game/foundation/DatetimeController.h"
#include "game/foundation/ZorvManager.h"
#include "game/home/MenuController.h"
#include "platform/services/Services.h"

namespace {

using startup_test::FindVisibleButton;
using startup_test::FreshDir;
using startup_test::StartupHarness;

constexpr std::int64_t kDay = 86400;

bool Shown(const engine::Ref<engine::GameObject>& button) {
    return button && button->IsActiveInHierarchy();
}

// The starter pack's popup (not the shop's card), when one is open.
StarterPackUIController* StarterPopup() {
    for (auto* view : engine::SceneManager::Current()->FindObjectsOfType<StarterPackUIController>())
        if (!view->inShop && view->GetGameObject().IsActiveInHierarchy()) return view;
    return nullptr;
}

engine::Button& Child(engine::Component& root, const std::string& name) {
    for (auto* button : root.GetGameObject().GetComponentsInChildren<engine::Button>())
        if (button->GetGameObject().GetName() == name) return *button;
    ADD_FAILURE() << "no button " << name;
    return *root.GetGameObject().GetComponentInChildren<engine::Button>();
}

class HomeOfferButtonsTest : public ::testing::Test {
  protected:
    HomeOfferButtonsTest() : dataDir(FreshDir("home-offers")) {}
    ~HomeOfferButtonsTest() override {
        Configs::isRemoveAdsFull = false;
        std::filesystem::remove_all(dataDir);
    }

    // A start of the app `advance` seconds after the previous one, up to the home screen taking taps.
    // before runs on the store of the new start, ahead of the home screen.
    template <typename Before>
    std::unique_ptr<StartupHarness> Boot(std::int64_t advance, Before before) {
        auto h = Start(advance, before);
        EXPECT_TRUE(h->StepUntil([&] { return h->AtMenu(); }, 900)) << "at " << h->ActiveScene();
        EXPECT_TRUE(
            h->StepUntil([] { return platform::Services::Current()->GetStore().IsInitialized(); }, 900));
        EXPECT_TRUE(h->StepUntilPastAnnouncements(HomeTakesTaps, 600));
        h->Step(10);
        return h;
    }
    std::unique_ptr<StartupHarness> Boot(std::int64_t advance) {
        return Boot(advance, [] {});
    }
    // The same start, left as soon as the first scene is entered.
    template <typename Before>
    std::unique_ptr<StartupHarness> Start(std::int64_t advance, Before before) {
        auto h = std::make_unique<StartupHarness>(dataDir);
        auto& clock = dynamic_cast<engine::ManualClock&>(h->game->Loop().GetClock());
        if (wall == 0) wall = clock.UtcEpochSeconds();
        wall += advance;
        clock.SetUtc(wall);
        StartupHarness::PastTheFirstLevel();
        before();
        h->Enter();
        return h;
    }
    static bool HomeTakesTaps() {
        MenuController* menu = MenuController::Instance();
        return menu && menu->CanPlayGame && !ZorvManager::Instance->IsSplashActive();
    }
    static MenuController& Menu() { return *MenuController::Instance(); }
    // Home again without a restart, as after a level.
    static void BackHome(StartupHarness& h) {
        ZorvManager::Instance->LoadSceneSplash("Menu").Forget();
        ASSERT_TRUE(h.StepUntil([&] { return h.ActiveScene() == "Menu" && !HomeTakesTaps(); }, 120));
        ASSERT_TRUE(h.StepUntilPastAnnouncements(HomeTakesTaps, 600));
        h.Step(10);
    }
    static void Close(StartupHarness& h, StarterPackUIController& popup) {
        h.TapUi(Child(popup, "BtnClose"));
        ASSERT_TRUE(h.StepUntil([] { return StarterPopup() == nullptr; }, 120));
    }

    std::filesystem::path dataDir;
    std::int64_t wall = 0;
};

TEST_F(HomeOfferButtonsTest, EachButtonShowsWhileItsOfferStandsAtEveryStart) {
    {
        auto h = Boot(0);
        EXPECT_TRUE(Shown(Menu().btnDailyCheckIn));
        ASSERT_EQ(Menu().btnRemoveAds.size(), 2u);
        for (const auto& button : Menu().btnRemoveAds) EXPECT_TRUE(Shown(button));
        EXPECT_FALSE(Shown(Menu().btnStarterPack)) << "no offer on the first day";
        EXPECT_EQ(StarterPopup(), nullptr);
    }
    // Every check-in day claimed and the ads removed: those buttons are gone at the next start.
    auto h = Boot(60, [] {
        for (int day = 1; day <= DailyRewardController::kDays; ++day)
            engine::Prefs::SetInt("DAILY_REWARD_DAY" + std::to_string(day), 1);
        engine::Prefs::SetInt(SubscriptionAssistant::RemovedKey, 1);
    });
    EXPECT_FALSE(Shown(Menu().btnDailyCheckIn));
    for (const auto& button : Menu().btnRemoveAds) EXPECT_FALSE(Shown(button));
}

TEST_F(HomeOfferButtonsTest, StarterPackPopupOpensByItselfOncePerDayAndItsButtonOpensItAnyTime) {
    Boot(0);
    {
        auto h = Boot(kDay);
        ASSERT_TRUE(StarterPackManager::IsOfferRunning());
        EXPECT_TRUE(Shown(Menu().btnStarterPack));
        StarterPackUIController* popup = StarterPopup();
        ASSERT_NE(popup, nullptr) << "the first home screen of the day offers the pack";
        EXPECT_TRUE(engine::Prefs::HasKey("CheckFirstOfDayShowStarterPack" +
                                          std::to_string(DatetimeController::GetDaysPassed())));
        Close(*h, *popup);
        EXPECT_TRUE(Shown(Menu().btnStarterPack)) << "closed, the offer still runs";

        BackHome(*h);
        EXPECT_EQ(StarterPopup(), nullptr) << "offered twice on one day";
        h->TapUi(*Menu().btnStarterPack->GetComponent<engine::Button>());
        ASSERT_TRUE(h->StepUntil([] { return StarterPopup() != nullptr; }, 120));
        Close(*h, *StarterPopup());
    }
    {
        auto h = Boot(600);
        EXPECT_EQ(StarterPopup(), nullptr) << "offered again by a restart on the same day";
    }
    auto h = Boot(kDay);
    EXPECT_NE(StarterPopup(), nullptr) << "a new day offers it again";
}

// The first-game tutorial takes no tap but Play, so a popup over it could never be closed: the pack waits
// for the first home screen after the first level.
TEST_F(HomeOfferButtonsTest, StarterPackPopupWaitsUntilTheFirstGameTutorialIsOver) {
    auto newPlayer = [] { Configs::LevelIndex = 0; };
    Boot(0, newPlayer);
    {
        auto h = Boot(kDay, newPlayer);
        EXPECT_TRUE(Shown(Menu().btnStarterPack));
        h->Step(60);
        EXPECT_EQ(StarterPopup(), nullptr);
    }
    auto h = Boot(60);
    EXPECT_NE(StarterPopup(), nullptr) << "the day's offer was spent under the tutorial";
}

// A chapter's intro cinematic plays over the whole home screen: the pack asked for meanwhile waits, and
// the day's offer is still there once the home screen is back.
TEST_F(HomeOfferButtonsTest, StarterPackPopupWaitsWhileACinematicPlays) {
    Boot(0);
    auto h = Start(kDay, [] {
        Configs::LevelIndex = 170;  // the lighthouse chapter's first level, whose intro is a cinematic
        StartupHarness::ForgetStoryIntros();
    });
    ASSERT_TRUE(h->StepUntil(
        [] {
            CinematicManager* cinema = CinematicManager::Instance();
            return cinema && cinema->IsPlayingCinematic();
        },
        900));
    ASSERT_TRUE(StarterPackManager::IsOfferRunning());
    Menu().CheckBuyStarterPack();
    h->Step(30);
    EXPECT_EQ(StarterPopup(), nullptr);
    EXPECT_FALSE(engine::Prefs::HasKey("CheckFirstOfDayShowStarterPack" +
                                       std::to_string(DatetimeController::GetDaysPassed())));
    // The cinematic plays on and the chapter's intro lines follow it, each confirmed.
    ASSERT_TRUE(h->StepUntil(
        [&] {
            ChapterTransitionController* intro = ChapterTransitionController::instance.Get();
            engine::Button* next = intro ? intro->btnContinue.Get() : nullptr;
            if (next && next->IsActiveAndEnabled()) h->TapUi(*next);
            return HomeTakesTaps();
        },
        60 * 60));
    h->Step(10);
    EXPECT_NE(StarterPopup(), nullptr) << "the day's offer was spent under the cinematic";
}

TEST_F(HomeOfferButtonsTest, StarterPackBoughtFromItsPopupEndsTheOfferAndTakesItsButtonAway) {
    Boot(0);
    auto h = Boot(kDay);
    StarterPackUIController* popup = StarterPopup();
    ASSERT_NE(popup, nullptr);
    const int coins = Configs::Coin;
    h->TapUi(Child(*popup, "BtnBuy"));
    ASSERT_TRUE(h->StepUntil([&] { return Configs::Coin > coins; }, 300));
    EXPECT_TRUE(Configs::IsEndOfDayShowStarterPack);
    ASSERT_TRUE(h->StepUntil([] { return StarterPopup() == nullptr; }, 120));
    EXPECT_FALSE(Shown(Menu().btnStarterPack));

    h.reset();
    auto later = Boot(kDay);
    EXPECT_FALSE(Shown(Menu().btnStarterPack));
    EXPECT_EQ(StarterPopup(), nullptr);
}

// Bought from either ad-removal button's popup, both buttons go at once, before the popup has closed.
TEST_F(HomeOfferButtonsTest, AdRemovalBoughtFromAHomeButtonHidesBothButtonsAtOnce) {
    for (const char* name : {"BtnRemoveAds", "BtnRemoveAdsDouble"}) {
        SCOPED_TRACE(name);
        std::filesystem::remove_all(dataDir);
        dataDir = FreshDir("home-offers");
        wall = 0;
        auto h = Boot(0);
        engine::Button* open = FindVisibleButton(name);
        ASSERT_NE(open, nullptr);
        h->TapUi(*open);
        RemoveAdsPopUpManager* popup = nullptr;
        ASSERT_TRUE(h->StepUntil(
            [&] {
                auto all = engine::SceneManager::Current()->FindObjectsOfType<RemoveAdsPopUpManager>();
                popup = all.empty() ? nullptr : all.front();
                return popup != nullptr;
            },
            120));
        EXPECT_EQ(popup->withCoins, std::string(name) == "BtnRemoveAdsDouble");
        h->Step(30);
        h->TapUi(Child(*popup, "BtnBuy"));
        ASSERT_TRUE(h->StepUntil([] { return static_cast<bool>(Configs::isRemoveAdsFull); }, 300));
        for (const auto& button : Menu().btnRemoveAds) EXPECT_FALSE(Shown(button));
        h.reset();
        Configs::isRemoveAdsFull = false;
    }
}

TEST_F(HomeOfferButtonsTest, ClaimingTheSeventhCheckInDayTakesItsButtonAway) {
    auto h = Boot(0, [] {
        for (int day = 1; day < DailyRewardController::kDays; ++day)
            engine::Prefs::SetInt("DAILY_REWARD_DAY" + std::to_string(day), 1);
    });
    ASSERT_TRUE(Shown(Menu().btnDailyCheckIn));
    h->TapUi(*Menu().btnDailyCheckIn->GetComponent<engine::Button>());
    DailyRewardController* checkIn = nullptr;
    ASSERT_TRUE(
        h->StepUntil([&] { return (checkIn = DailyRewardController::instance.Get()) != nullptr; }, 120));
    h->Step(40);
    h->TapUi(Child(*checkIn, "Day7"));
    EXPECT_TRUE(engine::Prefs::HasKey(MenuController::kLastCheckInDayKey));
    EXPECT_FALSE(Shown(Menu().btnDailyCheckIn));
}

}  // namespace
