// The store's offers on the scripted store: the catalogue of every product kind, bundles granted whole and
// once, the ad removal saved and restored, the starter pack's clock, and the remote texts that replace the
// shipped files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../foundation/FoundationFixture.h"
#include "../foundation/ScriptedServices.h"
#include "engine/scene/GameObject.h"
#include "game/economy/BundlePackageController.h"
#include "game/economy/IAPController.h"
#include "game/economy/LifeManager.h"
#include "game/economy/OfferRewards.h"
#include "game/economy/StarterPackManager.h"
#include "game/economy/SubscriptionAssistant.h"
#include "game/economy/offers/OfferCredit.h"
#include "game/foundation/Configs.h"
#include "game/foundation/DatetimeController.h"
#include "game/foundation/FirebaseController.h"
#include "game/foundation/ZorvManager.h"
#include "game/level_screens/BoostManager.h"

namespace {

constexpr const char* OnePack =
    R"({"coin_pack": [{"id": "a", "value": 100, "price": 0.99, "product_id": "pack.a"}]})";
// The small bundle mixes the reward kinds, coins, two boosters and a timed reward, so one purchase
// shows whether all of them arrive. The big one holds coins alone and gives the catalogue a second
// entry.
constexpr const char* Bundles = R"({"bundles": [
    {"bundle_type": "small", "package_id": "bundle.small", "price_text": "$2.99",
     "rewards": [{"type": "Gold", "amount": 1000}, {"type": "Boost_Magnet", "amount": 2},
                 {"type": "Boost_MegaClock", "amount": 1}, {"type": "InfinityLifeTime", "amount": 1800}]},
    {"bundle_type": "big", "package_id": "bundle.big", "price_text": "$9.99",
     "rewards": [{"type": "Gold", "amount": 5000}]}]})";
// One removal comes alone and the other with 2500 coins, so a test can check that the flag and the
// bonus are granted together.
constexpr const char* RemoveAds = R"({
    "normal_remove_ads": {"package_id": "ads.off", "price_text": "$3.99"},
    "double_pack_remove_ads": {"package_id": "ads.off.coins", "price_text": "$5.99", "coin_bonus": 2500}})";
// The offer lasts 7200 seconds, two hours. The clock tests move in steps of 3600 and depend on
// this.
constexpr const char* Starter = R"({"package_id": "starter", "price_text": "$1.99", "total_time": 7200,
    "rewards": [{"type": "Gold", "amount": 1500}, {"type": "Boost_Fan", "amount": 2}]})";
constexpr std::int64_t Day = 86400;

// Objects that last a whole test are kept apart from the store objects, which MakeStore replaces
// to act out a restart. Saved values, the scripted store and the clock carry over between such
// restarts, so a test sets them, remakes the objects and starts the store again.
class StoreOffers : public foundation_test::FoundationFixture {
  protected:
    void SetUp() override {
        // The tables are written before Start and before the controllers exist, so what these load
        // is the test's own data.
        WriteAsset("Resources/JsonData/shop.json", OnePack);
        WriteAsset("ZorvResources/Shop/bundle_package.json", Bundles);
        WriteAsset("ZorvResources/Shop/remove_ad.json", RemoveAds);
        WriteAsset("ZorvResources/Shop/starter_pack.json", Starter);
        Start(TempRoot());
        OfferCredit::Install();
        FirebaseController::isRemoteConfigConfigured = true;
        // The first start is set to now on the offer's clock. The starter pack is therefore in its
        // first day until a test calls PassDays.
        engine::Prefs::SetInt64(DatetimeController::FIRST_TIME_JOIN_GAME, clock.LocalEpochSeconds());
        remote = &engine::GameObject::Create("Remote").AddComponent<FirebaseController>();
        auto& overlay = engine::GameObject::Create("Overlay").AddComponent<ZorvManager>();
        overlay.loading = engine::GameObject::Create("Veil");
        engine::GameObject::Create("Boosts").AddComponent<BoostManager>();
        engine::GameObject::Create("Lives").AddComponent<LifeManager>();
        MakeStore();
    }
    void TearDown() override {
        OfferRewards::credit = nullptr;
        FirebaseController::isRemoteConfigConfigured = false;
        Configs::isRemoveAdsFull = false;
        // The objects go first, then a frame runs, and then the static pointers are cleared, so
        // the next test finds neither old objects nor pointers to them.
        for (auto* g : owned) engine::Destroy(*g);
        Step();
        IAPController::Instance = nullptr;
        BundlePackageController::instance = nullptr;
        SubscriptionAssistant::instance = nullptr;
        StarterPackManager::instance = nullptr;
    }

    // The run's store objects, made anew as a restart would.
    void MakeStore() {
        // The old controllers are gone, with a frame stepped, before new ones are made. They
        // register themselves in static pointers, and two generations at once would compete for
        // them.
        for (auto* g : owned) engine::Destroy(*g);
        owned.clear();
        Step();
        // Each object made here is also noted in owned, which is how the next MakeStore or the
        // teardown finds it.
        auto make = [&](const char* name) -> engine::GameObject& {
            owned.push_back(&engine::GameObject::Create(name));
            return *owned.back();
        };
        iap = &make("IAP").AddComponent<IAPController>();
        bundles = &make("Bundles").AddComponent<BundlePackageController>();
        removal = &make("RemoveAds").AddComponent<SubscriptionAssistant>();
        starter = &make("Starter").AddComponent<StarterPackManager>();
    }
    void StartStore() {
        // An emptied catalogue serves as the signal: once it fills again, InitIap has come as far
        // as handing its products to the store, and the test can answer with a finished start-up.
        // A failed wait leaves this helper but does not stop the test that called it.
        services.store->catalogue.clear();
        services.store->initialized = false;
        iap->InitIap().Forget();
        ASSERT_TRUE(StepUntil([&] { return !services.store->catalogue.empty(); }));
        services.store->FinishInit(true);
    }
    std::vector<std::string> CatalogueIds() const {
        std::vector<std::string> ids;
        for (const auto& p : services.store->catalogue) ids.push_back(p.id);
        return ids;
    }
    // Days since the first start, on the local clock the offer reads.
    void PassDays(std::int64_t days) { clock.AdvanceWall(static_cast<double>(days * Day)); }

    foundation_test::ScriptedServices services;
    FirebaseController* remote = nullptr;
    IAPController* iap = nullptr;
    BundlePackageController* bundles = nullptr;
    SubscriptionAssistant* removal = nullptr;
    StarterPackManager* starter = nullptr;
    // The controllers of the present run. The list is emptied as they are destroyed, so no object
    // is destroyed twice.
    std::vector<engine::GameObject*> owned;
};

TEST_F(StoreOffers, CatalogueListsPacksBundlesBothRemovalsThenTheRunningStarterPack) {
    Configs::IsEndOfDayShowStarterPack = true;  // the offer over: no starter product
    StartStore();
    EXPECT_EQ(CatalogueIds(),
              (std::vector<std::string>{"pack.a", "bundle.small", "bundle.big", "ads.off", "ads.off.coins"}));
    using platform::ProductType;
    // Packs and bundles are consumable and can be bought again. The removals are bought once and
    // stay owned, which is what makes restoring them from the store possible.
    EXPECT_EQ(services.store->catalogue[1].type, ProductType::Consumable);
    EXPECT_EQ(services.store->catalogue[3].type, ProductType::NonConsumable);
    EXPECT_EQ(services.store->catalogue[4].type, ProductType::NonConsumable);
    // The table holds the price as the text "$9.99", while the store is given the number.
    EXPECT_DOUBLE_EQ(services.store->catalogue[2].priceUsd, 9.99);

    Configs::IsEndOfDayShowStarterPack = false;
    // The catalogue is put together during the store's start-up, so a changed flag shows in it
    // only after a new start.
    MakeStore();
    StartStore();
    EXPECT_EQ(CatalogueIds().back(), "starter") << "a starter pack with an id is sold while not over";
}

TEST_F(StoreOffers, BundleGrantsEveryRewardOnceAlsoWhenDeliveredAgainWithoutItsButton) {
    StartStore();
    const int coins = Configs::Coin;
    const int magnets = BoostManager::Instance()->GetBoostAmount(BoostType::Magnet);
    const int clocks = BoostManager::Instance()->GetBoostAmount(BoostType::MegaClock);
    // No buy button waits: as after a restart, the store's delivery alone must grant it.
    services.store->CompletePurchase("bundle.small", "t1");
    // The same delivery again. The amounts below are those of one bundle: 1000 coins, 2 magnets, 1
    // clock and 1800 seconds.
    services.store->CompletePurchase("bundle.small", "t1");
    EXPECT_EQ(Configs::Coin, coins + 1000);
    EXPECT_EQ(BoostManager::Instance()->GetBoostAmount(BoostType::Magnet), magnets + 2);
    EXPECT_EQ(BoostManager::Instance()->GetBoostAmount(BoostType::MegaClock), clocks + 1);
    // The time runs down from the moment it is granted, hence the tolerance of one second.
    EXPECT_NEAR(LifeManager::Instance->currentLimitlessEnergyTime(), 1800, 1);
    // Both deliveries are confirmed although only one is credited. A repeat left unconfirmed would
    // keep coming back from the store.
    EXPECT_EQ(services.store->confirmed, (std::vector<std::string>{"t1", "t1"}));
}

TEST_F(StoreOffers, BundleThatCannotBeCreditedWholeCreditsNothingAndStaysUnconfirmed) {
    StartStore();
    const int coins = Configs::Coin;
    // With the booster keeper gone, two of the bundle's rewards have nowhere to go. This has to be
    // found out before the coins are added, or a later delivery would add them again.
    engine::Destroy(BoostManager::Instance()->GetGameObject());  // no keeper of the booster counts
    Step();
    services.store->CompletePurchase("bundle.small", "t1");
    EXPECT_EQ(Configs::Coin, coins) << "the coins came without the boosters";
    // Unconfirmed means that the store still holds the purchase and can deliver it at a later
    // start, when the whole bundle can be credited.
    EXPECT_TRUE(services.store->confirmed.empty());
}

TEST_F(StoreOffers, AdRemovalIsSavedWithItsGrantAndRestoredAtTheNextStart) {
    StartStore();
    const int coins = Configs::Coin;
    services.store->CompletePurchase("ads.off.coins", "t1");
    EXPECT_TRUE(Configs::isRemoveAdsFull);
    EXPECT_EQ(Configs::Coin, coins + 2500);

    Configs::isRemoveAdsFull = false;  // a new process
    // Reopens the save after the flag was cleared in memory, so a true value afterwards can only
    // have been read from the saved data.
    RestartPrefs();
    MakeStore();
    // No frame is stepped between this call and the check, so just the part of the set-up that
    // runs before its first wait has been carried out.
    iap->InitIap().Forget();
    EXPECT_TRUE(Configs::isRemoveAdsFull) << "set before the set-up's first wait, so before any advert";
}

TEST_F(StoreOffers, AdRemovalOwnedAtTheStoreIsRestoredWhenTheSaveLostIt) {
    StartStore();
    // The restore event names a product by id, and an id that is not one of the two removals must
    // leave the adverts on.
    services.store->onPurchaseRestored.Invoke("pack.a");  // not a removal
    EXPECT_FALSE(Configs::isRemoveAdsFull);
    services.store->onPurchaseRestored.Invoke("ads.off");
    EXPECT_TRUE(Configs::isRemoveAdsFull);
    // The restored removal is written to the save as well, so the next start knows of it without
    // waiting for the store.
    EXPECT_EQ(engine::Prefs::GetInt(SubscriptionAssistant::RemovedKey), 1);
}

TEST_F(StoreOffers, RemoteTextReplacesTheFileWhenItReadsElseTheFileIsUsed) {
    struct Case {
        const char* removeAds;
        const char* starterPack;
        std::string removalId, starterId;
    };
    // Four kinds of remote text: none, usable, unreadable or of the wrong shape, and readable with
    // bad values. "[1, 2]" is correct JSON but no object. An empty product id or an unknown reward
    // type rejects the whole text, so the shipped file's ids come back.
    const std::vector<Case> cases{
        {"", "", "ads.off", "starter"},
        {R"({"normal_remove_ads": {"package_id": "r.off"}, "double_pack_remove_ads": {"package_id": "r.c"}})",
         R"({"package_id": "r.starter", "total_time": 60})", "r.off", "r.starter"},
        {"{broken", "[1, 2]", "ads.off", "starter"},
        // Readable JSON whose values would break the offer.
        {R"({"normal_remove_ads": {"package_id": ""}, "double_pack_remove_ads": {"package_id": "x"}})",
         R"({"package_id": "s", "rewards": [{"type": "Diamonds", "amount": 1}]})", "ads.off", "starter"},
    };
    PassDays(1);  // the offer may start
    for (const Case& c : cases) {
        remote->removeAdsData = c.removeAds;
        remote->starterPackData = c.starterPack;
        // The remote texts are set first, because the new controllers read them during the set-up
        // calls below. Remaking the controllers keeps the previous case's data out of this one.
        MakeStore();
        removal->InitRemoveAdFull().Forget();
        starter->InitStarterPack().Forget();
        Step(5);
        EXPECT_EQ(removal->removeAdsData.normal_remove_ads.package_id, c.removalId) << c.removeAds;
        EXPECT_EQ(starter->starterPackData.package_id, c.starterId) << c.starterPack;
    }
}

TEST_F(StoreOffers, StarterPackStartsADayAfterTheFirstStartAndEndsAfterItsTime) {
    StartStore();
    EXPECT_FALSE(starter->isShowStarterPack) << "not on the first day";
    // Not showing is not enough: nothing may be saved either, or the two hours would start to run
    // on the first day.
    EXPECT_FALSE(engine::Prefs::HasKey(StarterPackManager::FirstActiveKey));

    PassDays(1);
    MakeStore();
    StartStore();
    EXPECT_TRUE(StarterPackManager::IsOfferRunning());
    EXPECT_NEAR(starter->timeRemain, 7200, 1);  // its first second is counted at once
    // Kept to compare with the value after the next start.
    const std::int64_t started = engine::Prefs::GetInt64(StarterPackManager::StartTimeKey);

    clock.AdvanceWall(3600);  // an hour with the app closed
    MakeStore();
    StartStore();
    // The remaining time is worked out from the saved start, 7200 - 3600 = 3600. A start that
    // wrote a new time would give the player the full two hours again.
    EXPECT_EQ(engine::Prefs::GetInt64(StarterPackManager::StartTimeKey), started);
    EXPECT_NEAR(starter->timeRemain, 3600, 1);

    // Two hours have now passed since the saved start, the whole of total_time, so this start must
    // close the offer.
    clock.AdvanceWall(3600);
    MakeStore();
    StartStore();
    EXPECT_FALSE(StarterPackManager::IsOfferRunning());
    EXPECT_TRUE(Configs::IsEndOfDayShowStarterPack);
    // One more start, this time with the end of the offer known from the outset, so the starter
    // pack must be absent when the catalogue is built.
    MakeStore();
    StartStore();
    EXPECT_NE(CatalogueIds().back(), "starter") << "an offer over sells no starter pack";
}

TEST_F(StoreOffers, StarterPackStartSavedInTheFutureCountsFromNow) {
    PassDays(1);
    // Makes the save look as if the offer were already running with its start five days ahead, as
    // can happen when the device's clock is set back.
    engine::Prefs::SetInt(StarterPackManager::FirstActiveKey, 1);
    engine::Prefs::SetInt64(StarterPackManager::StartTimeKey, clock.LocalEpochSeconds() + 5 * Day);
    StartStore();
    // Taken as saved, the start would leave 7200 + 432000 = 439200 seconds. The full time from now
    // is the most the offer may show.
    EXPECT_NEAR(starter->timeRemain, 7200, 1);  // its first second is counted at once
    // The corrected start is saved too, so the next launch counts from it and not from the future
    // time.
    EXPECT_LE(engine::Prefs::GetInt64(StarterPackManager::StartTimeKey), clock.LocalEpochSeconds());
}

TEST_F(StoreOffers, StarterPackBoughtEndsTheOfferAndGrantsItsRewardsOnce) {
    PassDays(1);
    StartStore();
    ASSERT_TRUE(StarterPackManager::IsOfferRunning());
    const int coins = Configs::Coin;
    services.store->CompletePurchase("starter", "t1");
    // A repeated delivery after the offer has already ended. It must neither add the 1500 coins
    // again nor bring the offer back.
    services.store->CompletePurchase("starter", "t1");
    EXPECT_EQ(Configs::Coin, coins + 1500);
    EXPECT_FALSE(StarterPackManager::IsOfferRunning());
    // The purchase ends the offer with nearly all of its two hours left, through the same flag
    // that the clock sets, and that flag keeps the pack out of the next catalogue.
    EXPECT_TRUE(Configs::IsEndOfDayShowStarterPack);
}

}  // namespace
