// The home screen's header and the coins-and-lives popups drawn under a private Xvfb: each picture is
// saved (to ZORV_SCREENSHOT_DIR when set) and checked where its parts must show.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include <cstdlib>

#include "app/App.h"
#include "app/LongLivedManagers.h"
#include "engine/input/Input.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/economy/BundlePackageController.h"
#include "game/economy/FlyCoin.h"
#include "game/economy/HeaderUIManager.h"
#include "game/economy/IAPController.h"
#include "game/economy/LifeManager.h"
#include "game/economy/ShopController.h"
#include "game/economy/ShopElementDetails.h"
#include "game/economy/StarterPackManager.h"
#include "game/economy/SubscriptionAssistant.h"
#include "game/economy/offers/BundlePackageElement.h"
#include "game/economy/offers/OfferRewardCell.h"
#include "game/economy/offers/RemoveAdsPopUpManager.h"
#include "game/economy/offers/StarterPackUIController.h"
#include "game/economy/popups/DailyRewardController.h"
#include "game/economy/popups/DailyRewardElement.h"
#include "game/economy/popups/FreeLivePopUpController.h"
#include "game/economy/popups/LivesPocketPanel.h"
#include "game/foundation/Configs.h"
#include "game/foundation/UiManager.h"
#include "game/level_screens/UIGameManager.h"
#include "tests/support/ScreenShare.h"
#include "tests/support/StoryIntros.h"
#include "tests/support/TempDir.h"
#include "tests/support/WindowedAppTest.h"

// AddressSanitizer calls this hook at start-up for its default options. Switching leak detection
// off means memory still held at exit does not fail the run, while its other memory checks stay
// on. In a build without the sanitizer nothing calls it.
extern "C" const char* __asan_default_options() {
    return "detect_leaks=0";
}

namespace {

using Pixel = engine::Image::Pixel;
using screen_share::GoldShare;
using screen_share::ScreenRect;

// Opens the app on the Menu scene and keeps a pointer to its header. The tests then work in a
// fixed rhythm: start something, run frames so that it loads and animates, take a picture, and
// compare pixels or widget state. State carries over from step to step within a test, so the order
// of the blocks matters.
class EconomyRender : public WindowedAppTest {
  protected:
    EconomyRender() : WindowedAppTest("zorv-economy-render") {}
    void SetUp() override {
        app::AppOptions o;
        Open(o);
        // Without an opened app there is no game to drive, so set-up stops before its first use.
        if (!Opened()) return;
        // Done before Menu loads, so that the scene already finds the story intros marked as seen.
        story_intros::MarkAllSeen();
        game->Scenes().LoadSceneImmediate("Menu");
        game->RunFrames(30);
        header = HeaderUIManager::Instance();
        // A fatal failure in SetUp keeps GoogleTest from running the test body, so the tests may
        // dereference header without checking it.
        ASSERT_NE(header, nullptr);
    }
    // Saves the current frame and hands back the same capture, so that the file on disk and the
    // pixels a test measures agree. Callers that only want the picture drop the result.
    engine::Image Shot(const std::string& name) {
        return screen_share::SaveAndCapture(*game->GetRenderer(), data.ScreenshotPath(name));
    }
    std::string TimerText() {
        engine::Transform& lives = *header->lifePack;
        return lives.Find("txtLifeTime")->GetGameObject().GetComponent<engine::Text>()->GetText();
    }

    HeaderUIManager* header = nullptr;
};

TEST_F(EconomyRender, TheHeaderAndThePopupsOfCoinsAndLives) {
    // The icon is found by its position among the children of coinPack, so reordering that
    // widget's children changes what is measured here.
    engine::Transform& coinIcon = header->coinPack->GetChild(1);
    // This rectangle is taken once and used again for the lives popup, which is valid only while
    // the header stays where it is.
    const engine::Rect icon = ScreenRect(*coinIcon.GetGameObject().GetComponent<engine::RectTransform>());
    const engine::Image full = Shot("header-full.png");
    EXPECT_GT(GoldShare(full, icon), 0.3f) << "no coin icon";
    EXPECT_TRUE(header->lifePack->Find("textFull")->GetGameObject().IsActiveSelf());

    LifeManager::Instance->DecreaseEnergy(2);
    game->RunFrames(70);
    Shot("header-counting-down.png");
    // Only the minutes are compared, so any reading from 14:00 to 14:59 passes and the check does
    // not hang on the exact second.
    EXPECT_EQ(TimerText().substr(0, 3), "14:");

    // The lives popup over the home screen, the header's widgets raised above its dimming.
    if (!UiManager::instance) engine::GameObject::Create("Ui").AddComponent<UiManager>();
    UiManager& ui = *UiManager::instance;
    // The open is asynchronous and nobody waits for its result. The frames that follow drive it,
    // and the assertion on the instance shows that it finished.
    ui.ShowOutOfLive().Forget();
    game->RunFrames(40);
    ASSERT_NE(LivesPocketPanel::Instance(), nullptr);
    const engine::Image lives = Shot("lives-popup.png");
    // Same rectangle and same threshold as before the popup: dimming drawn over the coin widget
    // would lower its share of gold.
    EXPECT_GT(GoldShare(lives, icon), 0.3f) << "the coin widget is hidden under the dimming";
    LivesPocketPanel::Instance()->CloseClick();
    // The closing popup gets its frames before the next one opens, so that the two do not share a
    // picture.
    game->RunFrames(40);

    Configs::CurrentFreeLive = 4;
    ui.ShowFreeLivePopUp().Forget();
    game->RunFrames(40);
    ASSERT_NE(FreeLivePopUpController::instance.Get(), nullptr);
    Shot("free-lives-popup.png");
    FreeLivePopUpController::instance->CloseFreeLivePopUp();
    game->RunFrames(40);

    ui.LoadDailyCheckin().Forget();
    game->RunFrames(40);
    ASSERT_NE(DailyRewardController::instance.Get(), nullptr);
    // Day 1 must be the current day here, because the claim below taps this same element.
    EXPECT_EQ(DailyRewardController::instance->dailyRewardElements.front()->dailyRewardDayStatus,
              DailyRewardDayStatus::CurrentDay);
    Shot("checkin-claimable.png");
    // Claiming day 1 flies its coins to the header.
    DailyRewardController::instance->dailyRewardElements.front()->ClickThis();
    // Long enough for coins to be in the air and short enough that some have not landed; the 240
    // frames after the checks let the flight end before the next picture.
    game->RunFrames(75);
    const engine::Image flight = Shot("coin-flight.png");
    // The balance is compared while coins are still flying, so the payment does not wait for the
    // animation. The exact sum holds because nothing earlier in the test changes the coins.
    EXPECT_EQ(static_cast<int>(Configs::Coin), Configs::default_coin + 50) << "the claim pays at the tap";
    int flying = 0;
    // Coins at rest stay in the list but are inactive, so only those active in the hierarchy count
    // as flying.
    for (const auto& c : header->flyCoin->coinsTF) flying += c->GetGameObject().IsActiveInHierarchy() ? 1 : 0;
    EXPECT_GT(flying, 0) << "no coin in the air";
    game->RunFrames(240);

    LifeManager::Instance->AddLimitlessEnergyTime(3600);
    game->RunFrames(10);
    Shot("header-limitless.png");
    EXPECT_TRUE(header->lifePack->Find("IconHeart/Infinity")->GetGameObject().IsActiveSelf());
    // One hour was granted, and after ten frames part of it has run off, so the text starts with
    // 59 and not with 60.
    EXPECT_EQ(TimerText().substr(0, 2), "59");
}

}  // namespace

// Walks the shop from its offers down to its coin packs, then opens the popups one after another.
// The managers it needs are created only where no instance exists yet.
TEST_F(EconomyRender, TheShopWithItsOfferAndCoinCardsAndTheAdRemovalPopups) {
    // The hook is called further down, so the test stops here if nothing has installed it.
    ASSERT_TRUE(HeaderUIManager::openShop);
    if (!UiManager::instance) engine::GameObject::Create("Ui").AddComponent<UiManager>();
    if (!IAPController::Instance) engine::GameObject::Create("IAP").AddComponent<IAPController>();
    if (!BundlePackageController::instance)
        engine::GameObject::Create("Bundles").AddComponent<BundlePackageController>();
    if (!SubscriptionAssistant::instance)
        engine::GameObject::Create("RemoveAds").AddComponent<SubscriptionAssistant>();
    IAPController::Instance->InitIap().Forget();  // the start-up sequence this test skips
    game->RunFrames(10);
    // A day after the first start: the starter pack runs, its card leads the list.
    auto& starter = engine::GameObject::Create("Starter").AddComponent<StarterPackManager>();
    std::string why;
    // The pack is read from the resource file in the source tree, so this test also depends on
    // that file being present and parsing.
    std::ifstream file(std::string(ZORV_SOURCE_DIR) + "/assets/ZorvResources/Shop/starter_pack.json");
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    starter.starterPackData = ParseStarterPack(text, why).value();
    starter.isShowStarterPack = true;
    // 47 * 3600 + 59 * 60 = 172740 seconds, one minute short of 48 hours. It is set before the
    // shop opens, so that the card is built with the offer already running.
    starter.timeRemain = 47 * 3600 + 59 * 60;
    HeaderUIManager::openShop();
    game->RunFrames(60);
    ShopController* shop = ShopController::Instance();
    ASSERT_NE(shop, nullptr);
    ASSERT_FALSE(shop->coinElement.empty());
    EXPECT_TRUE(shop->starterPack->IsActiveSelf());
    Shot("shop-starter-pack.png");
    auto* bundle = shop->GetGameObject().GetComponentInChildren<BundlePackageElement>();
    ASSERT_NE(bundle, nullptr);
    // GoldShare can only measure what is on screen, so the bundle is scrolled into view first, and
    // the frames after it let the list settle.
    shop->scroll->ScrollToChild(*bundle->GetComponent<engine::RectTransform>());
    game->RunFrames(10);
    const engine::Image offers = Shot("shop-offers.png");
    ASSERT_FALSE(bundle->rewardItems.empty());
    // No frame runs between the capture and this rectangle, so the position still matches the
    // picture.
    EXPECT_GT(GoldShare(offers, ScreenRect(*bundle->rewardItems.front()->icon)), 0.2f)
        << "the first bundle shows no coins";

    shop->scroll->SetVerticalNormalizedPosition(0);
    game->RunFrames(10);
    // One picture serves every coin card in the loop below, so all of them have to be visible at
    // this scroll position.
    const engine::Image image = Shot("shop-coin-packs.png");
    for (const auto& card : shop->coinElement) {
        engine::Transform* cash = card->GetTransform().Find("ImgCash");
        ASSERT_NE(cash, nullptr);
        EXPECT_GT(GoldShare(image, ScreenRect(*cash->GetGameObject().GetComponent<engine::RectTransform>())),
                  0.2f)
            << card->id << " shows no coins";
        // Only the currency sign is checked, so a changed amount does not break the test.
        EXPECT_EQ(card->txtPrice->GetText().front(), '$');
    }
    // The first round opens the plain popup, the second the one with coins. Both are found through
    // the same component type.
    for (const bool withCoins : {false, true}) {
        withCoins ? UiManager::instance->LoadRemoveAdsDoublePopUp().Forget()
                  : UiManager::instance->LoadRemoveAdsPopUp().Forget();
        game->RunFrames(60);
        auto* popup = engine::FindObjectOfType<RemoveAdsPopUpManager>();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->txtPrice->GetText().front(), '$');
        Shot(withCoins ? "remove-ads-double-popup.png" : "remove-ads-popup.png");
        popup->ClosePopUpClick();
        // The first popup has to be gone before the next round, or the lookup by type could return
        // the old one.
        game->RunFrames(60);
    }

    UiManager::instance->LoadStarterPack().Forget();
    game->RunFrames(60);
    ASSERT_NE(engine::FindObjectOfType<StarterPackUIController>(), nullptr);
    Shot("starter-pack-popup.png");
    engine::FindObjectOfType<StarterPackUIController>()->ClosePopUpClick();
    game->RunFrames(60);
}

// Builds its own app instead of using the fixture, because it needs a level and not the home
// screen.
TEST(EconomyLevelRender, TheLevelsShopIsAPopupWithItsCloseButtonOnScreen) {
    // Declared before the app, so the display exists when the window opens and, by reverse
    // destruction, outlives it.
    engine::test::XvfbDisplay display;
    if (!display.IsReady()) GTEST_SKIP() << "Xvfb is not installed";
    engine::Log::SetQuiet(true);
    const engine::TempDir data("zorv-level-shop-render");
    app::AppOptions o;
    // With a fixed step of 1/60 second, the 120 frames below are two seconds of game time and 60
    // frames are one.
    o.fixedDt = 1.0 / 60.0;
    o.dataDir = data.Path().string();
    o.level = 1;
    app::App game(o);
    ASSERT_NE(game.GetRenderer(), nullptr);
    engine::Input::Reset();
    game.Scenes().LoadSceneImmediate("GamePlay");
    app::LongLivedManagers::Build();
    // The controller is used without a null check, so it must exist by this line, after the
    // managers are built.
    IAPController::Instance->InitIap().Forget();
    game.RunFrames(120);
    ASSERT_NE(UIGameManager::instance.Get(), nullptr);
    UIGameManager::instance->ShowShop().Forget();
    game.RunFrames(60);
    ShopController* shop = ShopController::Instance();
    ASSERT_NE(shop, nullptr);
    ASSERT_TRUE(game.GetRenderer()->SaveScreenshot(data.ScreenshotPath("shop-in-level.png")));
    const engine::Rect close = ScreenRect(*shop->btnClose->GetComponent<engine::RectTransform>());
    // Together the four checks keep the button inside a screen 540 wide and 960 high. Y grows
    // upwards, so a lower edge above 480 puts the whole button in the upper half.
    EXPECT_GT(close.x, 0);
    EXPECT_LT(close.XMax(), 540);
    EXPECT_LT(close.YMax(), 960);
    EXPECT_GT(close.y, 480) << "the close button is not at the shop's top";
    engine::Log::SetQuiet(false);
}
