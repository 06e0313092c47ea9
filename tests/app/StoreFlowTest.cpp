// The shop in the real app booted headless, bought through the pointer and the desktop store: a bundle
// grants all of its items once, ad removal switches the adverts off for good, and the starter pack follows
// its clock on the wall clock.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "StartupHarness.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"
#include "game/economy/HeaderUIManager.h"
#include "game/economy/LifeManager.h"
#include "game/economy/ShopController.h"
#include "game/economy/ShopElementDetails.h"
#include "game/economy/StarterPackManager.h"
#include "game/economy/offers/BundlePackageElement.h"
#include "game/economy/offers/RemoveAdsPopUpManager.h"
#include "game/economy/offers/ShopRemoveAdsPack.h"
#include "game/economy/offers/StarterPackUIController.h"
#include "game/foundation/Configs.h"
#include "game/foundation/TutorialData.h"
#include "game/foundation/ZorvManager.h"
#include "game/gameplay/GameManager.h"
#include "game/home/HolderPageController.h"
#include "game/home/MenuController.h"
#include "game/level_screens/BoostManager.h"
#include "game/level_screens/UIGameManager.h"
#include "game/services/IronSourceController.h"
#include "platform/services/Services.h"
#include "platform/services/SimulatedAdMediation.h"

namespace {

using startup_test::FreshDir;
using startup_test::StartupHarness;

constexpr int kMenuFrames = 900;

// Boots the app on a directory of its own and offers the steps a buyer takes: reach home, open the
// shop, scroll to a card, tap it. The helpers use ASSERT, which leaves the helper alone, so a test
// that builds on one can ask HasFatalFailure afterwards.
class StoreFlow : public ::testing::Test {
  protected:
    StoreFlow() : dataDir(FreshDir("store-flow")) {}
    ~StoreFlow() override {
        // The flag is static and outlives the app. Left set by a test that bought the removal, it
        // would start the next test in this process without adverts.
        Configs::isRemoveAdsFull = false;
        std::filesystem::remove_all(dataDir);
    }

    // Home, and the store answering. A new player's Play goes straight into the first level, whose
    // tutorial, taken before, would hold every tap but the one it teaches.
    static void ReachMenu(StartupHarness& h, bool newPlayer = false) {
        // Both branches mark progress before Enter, so the home scene already starts with it.
        if (newPlayer)
            TutorialData::IsFinishTutLevel1 = true;
        else
            StartupHarness::PastTheFirstLevel();
        h.Enter();
        ASSERT_TRUE(h.StepUntil([&] { return h.AtMenu(); }, kMenuFrames)) << "at " << h.ActiveScene();
        ASSERT_TRUE(
            h.StepUntil([] { return platform::Services::Current()->GetStore().IsInitialized(); }, 900));
        // The home screen takes taps once its start sequence is done.
        ASSERT_TRUE(h.StepUntil(
            [] {
                // The menu may not exist yet on some frames, so it is tested before its flag is
                // read.
                MenuController* menu = MenuController::Instance();
                return menu && menu->CanPlayGame && !ZorvManager::Instance->IsSplashActive();
            },
            300));
        // The day's first home screen of a running starter-pack offer shows the pack: closed as a player
        // would.
        h.Step(10);
        // The pack's popup and its card in the shop are the same class, told apart by inShop. Just
        // the popup is closed here; left open, it would lie in the way of later taps.
        for (auto* view : engine::SceneManager::Current()->FindObjectsOfType<StarterPackUIController>()) {
            if (view->inShop) continue;
            h.TapUi(
                *view->GetTransform().Find("Main/BtnClose")->GetGameObject().GetComponent<engine::Button>());
            ASSERT_TRUE(h.StepUntil([] { return !FindStarterPopup(); }, 120));
        }
    }
    // A new player's Play, into the first level until its banner strip offers the ad removal.
    static void PlayUntilTheBannerStripShows(StartupHarness& h) {
        h.TapUi(*startup_test::FindVisibleButton("btnPlay"));
        ASSERT_TRUE(h.StepUntil(
            [] {
                // The level and its UI appear some time after the tap, so each pointer is tested
                // before use while the scene loads.
                GameManager* level = GameManager::instance.Get();
                return level && level->IsPlayStarted() && !ZorvManager::Instance->IsSplashActive() &&
                       UIGameManager::instance && UIGameManager::instance->popupBannerAds->IsActiveSelf();
            },
            1200));
    }
    static bool FindStarterPopup() {
        for (auto* view : engine::SceneManager::Current()->FindObjectsOfType<StarterPackUIController>())
            if (!view->inShop) return true;
        return false;
    }
    // The header's coin button, then the shop's list brought to the element.
    static ShopController& OpenShop(StartupHarness& h) {
        HeaderUIManager* header = HeaderUIManager::Instance();
        EXPECT_NE(header, nullptr);
        h.TapUi(*header->coinPack->Find("BtnAdd")->GetGameObject().GetComponent<engine::Button>());
        EXPECT_TRUE(h.StepUntil([] { return ShopController::Instance() != nullptr; }, 120));
        // Half a second for the opened shop to settle before a test scrolls or taps in it.
        h.Step(30);
        return *ShopController::Instance();
    }
    // A tap goes through the real pointer path, so the button has to be inside the visible part of
    // the list first. The two frames let the new scroll position take effect before the tap is
    // aimed.
    static void TapInList(StartupHarness& h, ShopController& shop, engine::Component& button) {
        shop.scroll->ScrollToChild(*button.GetGameObject().GetComponent<engine::RectTransform>(), {0, 40});
        h.Step(2);
        h.TapUi(button);
    }
    static engine::Button& BuyButtonOf(engine::Component& card) {
        return *card.GetTransform().Find("BtnBuy")->GetGameObject().GetComponent<engine::Button>();
    }
    static bool VeilUp() { return ZorvManager::Instance->loading->IsActiveSelf(); }

    std::filesystem::path dataDir;
};

// Buys one bundle, checks each kind of item against the amount held before, then starts again on
// the same directory to see that nothing is granted a second time.
TEST_F(StoreFlow, BundleBoughtInTheShopGrantsEachOfItsItemsOnceAcrossARestart) {
    int coins = 0, magnets = 0, airplanes = 0;
    {
        StartupHarness h(dataDir);
        ReachMenu(h);
        ShopController& shop = OpenShop(h);
        BundlePackageElement* medium = nullptr;
        for (auto* card : shop.GetGameObject().GetComponentsInChildren<BundlePackageElement>())
            if (card->bundleType == "bundle_medium") medium = card;
        // The card is looked up by its bundle type, not by position, so a change of order in the
        // shop does not break the test.
        ASSERT_NE(medium, nullptr);
        ASSERT_TRUE(medium->bundle.has_value());
        coins = Configs::Coin;
        magnets = BoostManager::Instance()->GetBoostAmount(BoostType::Magnet);
        airplanes = BoostManager::Instance()->GetBoostAmount(BoostType::Airplane);
        // Checked before the purchase, so that HOME afterwards is known to be a change of page and
        // not where the player already was.
        ASSERT_EQ(HolderPageController::Instance()->currentPage, PageType::SHOP);
        TapInList(h, shop, BuyButtonOf(*medium));
        // The wait asks for exactly 3000 more coins. A grant paid twice at once would jump to
        // 6000, never match and fail when the 300 frames run out.
        ASSERT_TRUE(h.StepUntil([&] { return Configs::Coin == coins + 3000; }, 300)) << Configs::Coin;
        EXPECT_FALSE(VeilUp());
        EXPECT_EQ(HolderPageController::Instance()->currentPage, PageType::HOME)
            << "the home page shows what was bought";
        EXPECT_EQ(BoostManager::Instance()->GetBoostAmount(BoostType::Magnet), magnets + 2);
        EXPECT_EQ(BoostManager::Instance()->GetBoostAmount(BoostType::Airplane), airplanes + 2);
        // The limitless energy is 7200 s, two hours. It runs down while frames are stepped, hence
        // the tolerance of 5 s.
        EXPECT_NEAR(LifeManager::Instance->currentLimitlessEnergyTime(), 7200, 5);
    }
    StartupHarness again(dataDir);
    ReachMenu(again);
    // A wrong second credit could arrive shortly after the home scene, so half a second passes
    // before the amounts are compared.
    again.Step(30);
    EXPECT_EQ(Configs::Coin, coins + 3000) << "credited again at the restart";
    EXPECT_EQ(BoostManager::Instance()->GetBoostAmount(BoostType::Magnet), magnets + 2);
}

TEST_F(StoreFlow, BundlePaidInARunKilledBeforeItsGrantIsCreditedOnceAtTheNextStarts) {
    // What a run killed after the store's payment and before the game's grant leaves behind.
    std::ofstream(dataDir / "store.json") << R"({"owned": [], "last_transaction": 7,
        "unconfirmed": [{"product": "com.zorv.bundle_large", "transaction": "T7"}]})";
    int coins = 0;
    {
        StartupHarness h(dataDir);
        ReachMenu(h);
        // The wait is loose, at least 10000, and the check after it is exact: default_coin plus
        // 10000. A double credit ends the wait but fails the comparison.
        ASSERT_TRUE(h.StepUntil([] { return Configs::Coin >= 10000; }, 120));
        coins = Configs::Coin;
        EXPECT_EQ(coins, Configs::default_coin + 10000);
        EXPECT_EQ(BoostManager::Instance()->GetBoostAmount(BoostType::MegaClock),
                  BoostManager::Instance()->GetBoost(BoostType::MegaClock)->default_number + 3);
    }
    // Read after the first app has closed, so the file holds its final state. An entry still
    // listed as unconfirmed would be handed to the game again at the next start.
    std::ifstream ledger(dataDir / "store.json");
    EXPECT_TRUE(nlohmann::json::parse(ledger)["unconfirmed"].empty()) << "the grant was not confirmed";
    StartupHarness again(dataDir);
    ReachMenu(again);
    again.Step(30);
    EXPECT_EQ(Configs::Coin, coins);
}

// Checks the removal three ways: at the moment of purchase, when a banner is asked for again in
// the same run, and after a restart.
TEST_F(StoreFlow, AdRemovalHidesTheBannerStopsInterstitialsAndSurvivesARestart) {
    // A skipped interstitial calls its callback within ShowAdsFull itself and leaves no advert
    // showing. No frame is stepped in between, so done can be true only if the call came at once.
    auto interstitialSkipped = [] {
        Configs::LevelIndex = 20;  // well past the level that starts the interstitials
        bool done = false;
        IronSourceController::instance->ShowAdsFull(EventData_AdInteraction{}, [&] { done = true; });
        return done && !IronSourceController::instance->IsShowingInterstitialAd;
    };
    // Looks the service up at each call, because the second app in this test has its own. The cast
    // to a reference throws if the adverts are not the simulated ones.
    auto banner = [] {
        return dynamic_cast<platform::SimulatedAdMediation&>(platform::Services::Current()->Ads()).Banner();
    };
    {
        StartupHarness h(dataDir);
        ReachMenu(h);
        // The banner is brought up first, since its absence after the purchase would prove nothing
        // if it had never been displayed.
        IronSourceController::ShowBanner();
        h.Step(2);
        ASSERT_TRUE(banner().displayed);
        ShopController& shop = OpenShop(h);
        auto* cards = shop.GetGameObject().GetComponentInChildren<ShopRemoveAdsPack>();
        ASSERT_NE(cards, nullptr);
        engine::Transform* plain = cards->GetTransform().Find("RemoveAdsNormal");
        ASSERT_NE(plain, nullptr);
        TapInList(h, shop, *plain->Find("BtnBuy")->GetGameObject().GetComponent<engine::Button>());
        ASSERT_TRUE(h.StepUntil([] { return Configs::isRemoveAdsFull; }, 300));
        h.Step(2);
        EXPECT_FALSE(banner().displayed) << "the banner stays up after paying to remove it";
        EXPECT_FALSE(cards->GetGameObject().IsActiveSelf()) << "the shop still sells ad removal";
        // Hiding the banner once is not enough: a later request, such as one from a scene change,
        // has to be refused as well.
        IronSourceController::ShowBanner();
        h.Step(2);
        EXPECT_FALSE(banner().displayed);
        EXPECT_TRUE(interstitialSkipped());
    }
    Configs::isRemoveAdsFull = false;  // as a new process starts
    StartupHarness again(dataDir);
    ReachMenu(again);
    // The flag was cleared by hand above, so finding it set means that this start restored it from
    // what the first run left on disk.
    EXPECT_TRUE(Configs::isRemoveAdsFull);
    IronSourceController::ShowBanner();
    again.Step(2);
    EXPECT_FALSE(banner().displayed);
    EXPECT_TRUE(interstitialSkipped());
}

TEST_F(StoreFlow, AdRemovalOfferedFromTheLevelsBannerStripHoldsTheCountdownUntilItsThanksAreClosed) {
    StartupHarness h(dataDir);
    ReachMenu(h, true);
    PlayUntilTheBannerStripShows(h);
    // A failed ASSERT in the helpers returns to this test, which would otherwise go on and use a
    // level UI that may not exist.
    ASSERT_FALSE(HasFatalFailure());
    UIGameManager& ui = *UIGameManager::instance;
    h.TapUi(*ui.popupBannerAds->GetComponent<engine::Button>());
    ASSERT_TRUE(
        h.StepUntil([] { return engine::FindObjectOfType<RemoveAdsPopUpManager>() != nullptr; }, 120));
    EXPECT_TRUE(ui.isShowUIRemoveAds);
    EXPECT_FALSE(ui.popupBannerAds->IsActiveSelf());
    // The countdown value is kept from the moment the offer is open. The 150 frames that follow
    // are 2.5 s, long enough for a running countdown in seconds to drop.
    const int held = ui.currentSecond;
    h.Step(150);
    EXPECT_EQ(ui.currentSecond, held) << "the countdown ran behind the offer";

    h.TapUi(*startup_test::FindVisibleButton("BtnBuy"));
    ASSERT_TRUE(h.StepUntil([] { return Configs::isRemoveAdsFull; }, 300));
    engine::Button* thanks = nullptr;
    // The predicate stores the button it finds, so the pointer is ready for the tap once the wait
    // succeeds. The same form serves the level shop below.
    ASSERT_TRUE(
        h.StepUntil([&] { return (thanks = startup_test::FindVisibleButton("btnClose")) != nullptr; }, 120));
    // The purchase is done but its thanks are still open, so the countdown has to stand at the
    // same value as before.
    h.Step(30);
    EXPECT_EQ(ui.currentSecond, held);
    h.TapUi(*thanks);
    // Another 2.5 s, this time with nothing open, so the value has to fall below the held one.
    h.Step(150);
    EXPECT_FALSE(ui.isShowUIRemoveAds);
    EXPECT_LT(ui.currentSecond, held) << "the countdown did not go on";
    EXPECT_FALSE(ui.popupBannerAds->IsActiveSelf()) << "the strip came back after the removal";
}

// The shop opens here as a popup above a running level, so the level's own UI stays alive and ui
// remains valid throughout.
TEST_F(StoreFlow, LevelShopIsAPopupOverTheLevelThatSellsCoinsAndGivesTheBannerBackWhenClosed) {
    StartupHarness h(dataDir);
    ReachMenu(h, true);
    PlayUntilTheBannerStripShows(h);
    ASSERT_FALSE(HasFatalFailure());
    UIGameManager& ui = *UIGameManager::instance;
    ui.ShowShop().Forget();  // as the time-up and out-of-space offers do when coins run short
    ui.ShowShop().Forget();  // a second request while the first loads opens nothing more
    // Both requests were started without waiting for them. The shop arrives over the next frames,
    // and the count of one below shows that the second request added none.
    ASSERT_TRUE(h.StepUntil([] { return ShopController::Instance() != nullptr; }, 120));
    h.Step(30);
    ShopController& shop = *ShopController::Instance();
    EXPECT_EQ(engine::SceneManager::Current()->FindObjectsOfType<ShopController>().size(), 1u);
    EXPECT_FALSE(ui.popupBannerAds->IsActiveSelf());
    ASSERT_TRUE(shop.btnClose->IsActiveInHierarchy()) << "a popup the player cannot close";
    const int coins = Configs::Coin;
    TapInList(h, shop, BuyButtonOf(*shop.coinElement[0]));
    // The expected amount is read from the card itself, so the test holds whatever number of coins
    // the first card sells.
    ASSERT_TRUE(h.StepUntil([&] { return Configs::Coin == coins + shop.coinElement[0]->value; }, 300));
    engine::Button* thanks = nullptr;
    ASSERT_TRUE(
        h.StepUntil([&] { return (thanks = startup_test::FindVisibleButton("btnClose")) != nullptr; }, 120));
    h.TapUi(*thanks);
    h.Step(30);
    // The thanks are closed before the shop, because they lie over it and would take the tap meant
    // for its close button.
    h.TapUi(*shop.btnClose->GetComponent<engine::Button>());
    ASSERT_TRUE(h.StepUntil([] { return ShopController::Instance() == nullptr; }, 60));
    // Coins do not remove adverts, so the strip returns, unlike after the ad removal in the test
    // above.
    EXPECT_TRUE(ui.popupBannerAds->IsActiveSelf());
}

// Follows one offer through four starts: none on the first day, running a day later, a minute
// before its end and a minute after it.
TEST_F(StoreFlow, StarterPackShowsADayAfterTheFirstStartAndIsGoneOnceItsTimeHasRun) {
    std::int64_t wall = 0;
    // Works on a wall time kept by the test and set before each start. Frames played in one run do
    // not add to the next, so the distances between starts stay exact.
    auto boot = [&](std::int64_t advance, auto check) {
        StartupHarness h(dataDir);
        auto& clock = dynamic_cast<engine::ManualClock&>(h.game->Loop().GetClock());
        if (wall == 0) wall = clock.UtcEpochSeconds();
        wall += advance;
        clock.SetUtc(wall);
        ReachMenu(h);  // the store starts only once the starter pack is loaded
        ShopController& shop = OpenShop(h);
        check(h, shop);
    };
    boot(0, [](StartupHarness&, ShopController& shop) {
        EXPECT_FALSE(shop.starterPack->IsActiveSelf()) << "offered on the first day";
    });
    int total = 0;
    boot(86400, [&](StartupHarness& h, ShopController& shop) {
        ASSERT_TRUE(shop.starterPack->IsActiveSelf());
        // The length comes from the pack's data and is used by the later boots, so the test
        // follows the data if the duration changes.
        total = StarterPackManager::instance->starterPackData.total_time;
        ASSERT_GT(total, 10);
        const int left = StarterPackManager::instance->timeRemain;
        h.Step(130);  // about two seconds of play
        EXPECT_LT(StarterPackManager::instance->timeRemain, left) << "the clock stands still";
    });
    // The offer began at the previous boot, so total - 60 seconds later one minute is left. The
    // tolerance of 20 s covers the time played on the way to the shop.
    boot(total - 60, [](StartupHarness&, ShopController& shop) {
        EXPECT_TRUE(shop.starterPack->IsActiveSelf()) << "a minute is still left";
        EXPECT_NEAR(StarterPackManager::instance->timeRemain, 60, 20);
    });
    // 120 s more puts the clock at total + 60, one minute past the end.
    boot(120, [](StartupHarness&, ShopController& shop) {
        EXPECT_FALSE(shop.starterPack->IsActiveSelf());
        EXPECT_TRUE(Configs::IsEndOfDayShowStarterPack);
    });
}

TEST_F(StoreFlow, StarterPackBoughtFromItsShopCardGrantsItsRewardsAndEndsTheOfferForGood) {
    std::int64_t wall = 0;
    // Hands the running app to the caller, who decides how long it lives. The test needs it open
    // for the purchase and closed before the next start.
    auto boot = [&](std::int64_t advance) {
        auto h = std::make_unique<StartupHarness>(dataDir);
        auto& clock = dynamic_cast<engine::ManualClock&>(h->game->Loop().GetClock());
        if (wall == 0) wall = clock.UtcEpochSeconds();
        wall += advance;
        clock.SetUtc(wall);
        ReachMenu(*h);
        return h;
    };
    // The returned harness is not kept, so this first app is destroyed at the end of the
    // statement, before the next one opens the same directory.
    boot(0);
    auto h = boot(86400);
    ShopController& shop = OpenShop(*h);
    ASSERT_TRUE(shop.starterPack->IsActiveSelf());
    // Both amounts are taken just before the purchase, so the checks below measure what the pack
    // adds: 1500 coins and two fans.
    const int coins = Configs::Coin;
    const int fans = BoostManager::Instance()->GetBoostAmount(BoostType::Fan);
    TapInList(*h, shop, BuyButtonOf(*shop.starterPack->GetComponent<StarterPackUIController>()));
    ASSERT_TRUE(h->StepUntil([&] { return Configs::Coin == coins + 1500; }, 300)) << Configs::Coin;
    EXPECT_EQ(BoostManager::Instance()->GetBoostAmount(BoostType::Fan), fans + 2);
    EXPECT_FALSE(shop.starterPack->IsActiveSelf());
    EXPECT_TRUE(Configs::IsEndOfDayShowStarterPack);
    // Closes the app before another starts on the same directory. The reference shop points into
    // it and must not be used after this line.
    h.reset();

    // A minute later the offer would still have time left by its clock, so its absence comes from
    // the purchase. The coins show that the rewards were not paid again.
    auto later = boot(60);
    EXPECT_FALSE(OpenShop(*later).starterPack->IsActiveSelf());
    EXPECT_EQ(Configs::Coin, coins + 1500);
}

}  // namespace
