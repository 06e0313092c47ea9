// The store's game side: the coin-pack table, the catalogue, the veil, grants bound to the product bought,
// and purchases the store delivers again credited once.
#include "game/economy/IAPController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../foundation/FoundationFixture.h"
#include "../foundation/ScriptedServices.h"
#include "engine/scene/GameObject.h"
#include "game/foundation/Configs.h"
#include "game/foundation/FirebaseController.h"
#include "game/foundation/ZorvManager.h"

namespace {

// Runs IAPController against a scripted store whose answers each test gives by hand. The
// controller reads its pack table, from the remote text or from this one written as the shipped
// file, and hands the store a catalogue; a tap then raises the veil and requests a purchase.
// Completing a purchase runs a grant, lowers the veil and confirms the transaction, while a
// failure only lowers the veil. The grant slot is shared between buttons, so a test can fill it
// for one product while another is still pending.
constexpr const char* ThreePacks = R"({"coin_pack": [
    {"id": "a", "value": 100, "price": 0.99, "product_id": "pack.a"},
    {"id": "b", "value": 500, "price": 4.99, "life_bonus": 3600, "product_id": "pack.b"},
    {"id": "c", "value": 1200, "price": 9.99, "product_id": "pack.c"}]})";

// Sets up the scripted services, the remote config, the veil and the controller, but does not
// start the store. Tests call StartStore for that, or run InitIap alone to look at the time before
// the store has answered.
class Store : public foundation_test::FoundationFixture {
  protected:
    void SetUp() override {
        // Written before Start and before the controller exists, so the file is in place whenever
        // the table is read.
        WriteAsset("Resources/JsonData/shop.json", ThreePacks);
        Start(TempRoot());
        remote = &engine::GameObject::Create("Remote").AddComponent<FirebaseController>();
        overlay = &engine::GameObject::Create("Overlay").AddComponent<ZorvManager>();
        overlay->loading = engine::GameObject::Create("Veil");
        // Starts lowered, so that a raised veil can only come from a purchase.
        overlay->loading->SetActive(false);
        iap = &engine::GameObject::Create("IAP").AddComponent<IAPController>();
    }
    // The instance is static and would otherwise still point at this test's controller in the next
    // one.
    void TearDown() override { IAPController::Instance = nullptr; }

    void StartStore() {
        iap->InitIap().Forget();
        // Lets the unawaited InitIap read the table and reach the store, which can then be told
        // that initialisation succeeded.
        Step();
        services.store->FinishInit(true);
    }
    // A buy button's protocol: empty the slot, put the grant in, ask for the product.
    void Tap(const std::string& product, std::function<void()> grant) {
        iap->onBuySuccsesIapPackage = nullptr;
        iap->onBuySuccsesIapPackage = std::move(grant);
        // Comes after the slot is filled, because the grant is tied to the product named in this
        // call.
        iap->OnPurchaseClicked(product);
    }
    bool Veil() const { return overlay->loading->IsActiveSelf(); }
    std::vector<std::string> CatalogueIds() const {
        std::vector<std::string> ids;
        for (const auto& p : services.store->catalogue) ids.push_back(p.id);
        return ids;
    }

    // A member, so the scripted store is in place before SetUp adds the controller.
    foundation_test::ScriptedServices services;
    FirebaseController* remote = nullptr;
    ZorvManager* overlay = nullptr;
    IAPController* iap = nullptr;
};

TEST_F(Store, TableSourceIsTheRemoteTextWhenItReadsElseTheBuiltInFile) {
    struct Case {
        const char* remoteText;
        std::vector<std::string> expected;
    };
    // A bad entry discards the whole remote text: a value that is not a number, or a missing
    // product id, brings back all three built-in packs.
    const std::vector<Case> cases{
        {"", {"pack.a", "pack.b", "pack.c"}},
        {R"({"coin_pack": [{"id": "r", "value": 9, "price": 1, "product_id": "remote.r"}]})", {"remote.r"}},
        {"{not json", {"pack.a", "pack.b", "pack.c"}},
        {R"({"coin_pack": [{"id": "r", "value": "many", "product_id": "remote.r"}]})",
         {"pack.a", "pack.b", "pack.c"}},
        {R"({"coin_pack": [{"id": "r", "value": 9}]})", {"pack.a", "pack.b", "pack.c"}},  // no product id
    };
    for (const Case& c : cases) {
        remote->shopData = c.remoteText;
        iap->InitIap().Forget();
        Step();
        // The same controller is initialised again for each case, so the list has to be replaced;
        // appending would leave earlier ids in it.
        EXPECT_EQ(iap->productDatas, c.expected) << c.remoteText;
        EXPECT_EQ(CatalogueIds(), c.expected) << c.remoteText;
    }
}

TEST_F(Store, CoinPacksAreConsumablesPricedFromTheTable) {
    StartStore();
    ASSERT_EQ(services.store->catalogue.size(), 3u);
    EXPECT_EQ(services.store->catalogue[1].type, platform::ProductType::Consumable);
    // Compared as floats, so the width in which the price was carried does not matter.
    EXPECT_FLOAT_EQ(static_cast<float>(services.store->catalogue[1].priceUsd), 4.99f);
    EXPECT_EQ(iap->shop.coin_pack[1].life_bonus, 3600);
}

TEST_F(Store, PricesAreEmptyBeforeTheStoreStartsOrForAnUnknownProduct) {
    iap->InitIap().Forget();
    Step();
    EXPECT_EQ(iap->GetLocalizedPrice("pack.a"), "");
    services.store->FinishInit(true);
    // Only checks that there is a price, since its wording is up to the store.
    EXPECT_NE(iap->GetLocalizedPrice("pack.a"), "");
    EXPECT_EQ(iap->GetLocalizedPrice("pack.zz"), "");
}

TEST_F(Store, TapBeforeTheStoreStartsLowersTheVeilAtOnceAndGrantsNothing) {
    iap->InitIap().Forget();
    Step();  // initialisation not answered yet
    int grants = 0;
    Tap("pack.a", [&] { ++grants; });
    EXPECT_FALSE(Veil());
    EXPECT_TRUE(services.store->purchases.empty());
    Tap("pack.zz", [&] { ++grants; });  // started but unknown product
    // The store answers only here, so the tap above came before the start and the one below comes
    // after it. Both must be refused.
    services.store->FinishInit(true);
    Tap("pack.zz", [&] { ++grants; });
    EXPECT_FALSE(Veil());
    EXPECT_TRUE(services.store->purchases.empty());
    EXPECT_EQ(grants, 0);
}

TEST_F(Store, CompletedPurchaseRunsItsGrantOnceLowersTheVeilAndConfirms) {
    StartStore();
    int grants = 0;
    Tap("pack.a", [&] { ++grants; });
    // The veil stays up while the purchase is pending.
    EXPECT_TRUE(Veil());
    EXPECT_EQ(services.store->purchases, std::vector<std::string>{"pack.a"});
    services.store->CompletePurchase("pack.a", "t1");
    EXPECT_EQ(grants, 1);
    EXPECT_FALSE(Veil());
    // The slot is emptied after use, so a later delivery cannot run the same grant again.
    EXPECT_FALSE(iap->onBuySuccsesIapPackage);
    EXPECT_EQ(services.store->confirmed, std::vector<std::string>{"t1"});

    // The repeated transaction id is what marks this as the same purchase and not a second one.
    services.store->CompletePurchase("pack.a", "t1");  // delivered again: confirmed, not granted
    EXPECT_EQ(grants, 1);
    EXPECT_EQ(services.store->confirmed, (std::vector<std::string>{"t1", "t1"}));
}

TEST_F(Store, FailedOrCancelledPurchaseCreditsNothingAndLowersTheVeil) {
    StartStore();
    const int coins = Configs::Coin;
    for (auto why : {platform::PurchaseFailure::UserCancelled, platform::PurchaseFailure::PaymentDeclined}) {
        int grants = 0;
        Tap("pack.b", [&] { ++grants; });
        services.store->FailPurchase("pack.b", why);
        EXPECT_FALSE(Veil());
        EXPECT_EQ(grants, 0);
    }
    EXPECT_EQ(Configs::Coin, coins);
    // No purchase took place, so there is no transaction to confirm.
    EXPECT_TRUE(services.store->confirmed.empty());
}

TEST_F(Store, SecondTapWhilePendingCreditsOnlyTheProductBought) {
    StartStore();
    const int coins = Configs::Coin;
    std::vector<std::string> granted;
    Tap("pack.a", [&] { granted.push_back("a"); });
    Tap("pack.c", [&] { granted.push_back("c"); });  // its grant now holds the slot
    services.store->CompletePurchase("pack.a", "t1");
    // The slot belongs to pack.c, so pack.a gets the pack's own grant, not the last button's.
    EXPECT_TRUE(granted.empty());
    // 100 is the value of pack.a in the table.
    EXPECT_EQ(Configs::Coin, coins + 100);
    services.store->CompletePurchase("pack.c", "t2");
    EXPECT_EQ(granted, std::vector<std::string>{"c"});
    EXPECT_EQ(services.store->confirmed, (std::vector<std::string>{"t1", "t2"}));
}

TEST_F(Store, UnknownProductIsLeftUnconfirmedForALaterRun) {
    StartStore();
    services.store->CompletePurchase("bundle.unknown", "t9");
    // Confirming would close a purchase for which nothing was credited; left open, it can be
    // delivered again.
    EXPECT_TRUE(services.store->confirmed.empty());
}

TEST_F(Store, GrantAndItsTransactionAreSavedTogether) {
    StartStore();
    const int coins = Configs::Coin;
    // No button was tapped, so the slot is empty and the grant comes from the table: 1200 coins.
    services.store->CompletePurchase("pack.c", "t5");
    // Coins saved without the transaction would be credited again on the next delivery, and a
    // transaction saved without the coins would lose them. Reopening the file shows what was
    // really stored.
    RestartPrefs();
    EXPECT_EQ(Configs::Coin, coins + 1200);
    services.store->CompletePurchase("pack.c", "t5");
    EXPECT_EQ(Configs::Coin, coins + 1200);
}

}  // namespace
