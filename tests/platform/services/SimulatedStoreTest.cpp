// Desktop store: catalogue and prices, confirmed purchases reported per product, restored non-consumables,
// purchases the game has not confirmed delivered again.
#include "platform/services/SimulatedStore.h"

#include <gtest/gtest.h>

#include "TempFolder.h"
#include "platform/services/HeadlessModalPresenter.h"

namespace platform {
namespace {

// Plays purchases through the desktop store and checks what it reports through its events. A test
// makes a store on its data folder, subscribes, and then calls Initialize with this catalogue; the
// order matters because restored and undelivered purchases are reported during Initialize.
// Purchase puts a question to the presenter, whose answer decides between completion and failure.
// Ownership and unconfirmed transactions live in the folder, so a second store on the same folder
// stands for the game after a restart.
const std::vector<ProductDefinition> catalogue{
    {"coin_pack_1", ProductType::Consumable, 0.99},
    {"coin_pack_2", ProductType::Consumable, 4.99},
    {"remove_ads", ProductType::NonConsumable, 2.99},
};

// Records the store's events in the order they arrive. completed and transactions grow together,
// so equal indices describe the same purchase. The handlers capture this, so the object has to
// stay where it was built, and it is declared after its store so that it is destroyed first.
struct Outcomes {
    std::vector<std::string> completed, transactions, restored;
    std::vector<std::pair<std::string, PurchaseFailure>> failed;
    std::vector<engine::EventHandle> handles;
    explicit Outcomes(Store& store) {
        handles.push_back(store.onPurchaseCompleted.Add([this](std::string id, std::string transaction) {
            completed.push_back(id);
            transactions.push_back(transaction);
        }));
        handles.push_back(store.onPurchaseRestored.Add([this](std::string id) { restored.push_back(id); }));
        handles.push_back(store.onPurchaseFailed.Add(
            [this](std::string id, PurchaseFailure f) { failed.emplace_back(id, f); }));
    }
};

class SimulatedStoreTest : public ::testing::Test {
  protected:
    test::TempFolder data;
    // Hold keeps each question open until the test calls Press, which makes the time between
    // asking and answering visible. Tests that do not care about it switch to Accept, where a
    // purchase goes through without a Press.
    HeadlessModalPresenter presenter{HeadlessModalPresenter::Mode::Hold};
};

TEST_F(SimulatedStoreTest, PurchaseAsksForConfirmationAndReportsItsProduct) {
    SimulatedStore store(StoreSettings{}, data.path, presenter);
    Outcomes outcomes(store);
    store.Initialize(catalogue);
    store.Purchase("coin_pack_2");
    ASSERT_EQ(presenter.HeldCount(), 1u);
    EXPECT_NE(presenter.Asked()[0].text.find("$4.99"), std::string::npos);
    // While the question is open nothing may be reported as bought.
    EXPECT_TRUE(outcomes.completed.empty());
    presenter.Press(true);
    EXPECT_EQ(outcomes.completed, std::vector<std::string>{"coin_pack_2"});

    store.Purchase("coin_pack_1");
    // Declining counts as the user's own cancellation, and the event names the product that was
    // declined.
    presenter.Press(false);
    ASSERT_EQ(outcomes.failed.size(), 1u);
    EXPECT_EQ(outcomes.failed[0], std::make_pair(std::string("coin_pack_1"), PurchaseFailure::UserCancelled));
}

TEST_F(SimulatedStoreTest, RefusedPurchasesNameTheirProductAndReason) {
    StoreSettings s;
    s.failingProducts = {"coin_pack_1"};
    SimulatedStore store(s, data.path, presenter);
    Outcomes outcomes(store);
    store.Purchase("coin_pack_2");  // before initialisation
    store.Initialize(catalogue);
    store.Purchase("no_such_pack");
    store.Purchase("coin_pack_1");
    store.Purchase("coin_pack_2");  // while the first waits for its confirmation
    presenter.Press(true);
    using F = PurchaseFailure;
    // Events come in the order of the refusals, not of the calls. coin_pack_1 is asked for before
    // the second coin_pack_2, but its payment is declined only once the question is answered, so
    // it comes last.
    const std::vector<std::pair<std::string, F>> expected{{"coin_pack_2", F::StoreNotInitialized},
                                                          {"no_such_pack", F::ProductUnavailable},
                                                          {"coin_pack_2", F::ExistingPurchasePending},
                                                          {"coin_pack_1", F::PaymentDeclined}};
    EXPECT_EQ(outcomes.failed, expected);
    EXPECT_TRUE(outcomes.completed.empty());
}

TEST_F(SimulatedStoreTest, NonConsumableIsRestoredAfterARestart) {
    presenter.SetMode(HeadlessModalPresenter::Mode::Accept);
    {
        SimulatedStore store(StoreSettings{}, data.path, presenter);
        store.Initialize(catalogue);
        store.Purchase("remove_ads");
        store.Purchase("coin_pack_1");
        EXPECT_TRUE(store.FindProduct("remove_ads")->owned);
    }
    // Shares nothing with the first store except the folder and the presenter, so what it knows of
    // the purchase was read from disk.
    SimulatedStore next(StoreSettings{}, data.path, presenter);
    Outcomes outcomes(next);
    EXPECT_FALSE(next.FindProduct("remove_ads"));  // no catalogue yet
    next.Initialize(catalogue);
    EXPECT_EQ(outcomes.restored, std::vector<std::string>{"remove_ads"});  // consumables are not restored
    EXPECT_TRUE(next.FindProduct("remove_ads")->owned);
    // A non-consumable that is already owned is refused, even though the presenter would accept
    // the question.
    next.Purchase("remove_ads");
    ASSERT_EQ(outcomes.failed.size(), 1u);
    EXPECT_EQ(outcomes.failed[0].second, PurchaseFailure::DuplicateTransaction);
}

TEST_F(SimulatedStoreTest, UnconfirmedPurchaseIsDeliveredAgainAfterARestartUntilConfirmed) {
    presenter.SetMode(HeadlessModalPresenter::Mode::Accept);
    // Lives outside the scopes below, as the later runs are compared with the transaction ids of
    // the first.
    std::vector<std::string> first;
    {
        SimulatedStore store(StoreSettings{}, data.path, presenter);
        Outcomes outcomes(store);
        store.Initialize(catalogue);
        store.Purchase("coin_pack_1");
        store.Purchase("coin_pack_2");
        first = outcomes.transactions;
        ASSERT_EQ(first.size(), 2u);
        EXPECT_NE(first[0], first[1]);
        // Only coin_pack_1 is confirmed; coin_pack_2 stays open and is the one the next run has to
        // deliver.
        store.ConfirmPurchase(first[0]);
    }
    {
        SimulatedStore again(StoreSettings{}, data.path, presenter);
        Outcomes outcomes(again);
        again.Initialize(catalogue);
        EXPECT_EQ(outcomes.completed, std::vector<std::string>{"coin_pack_2"});
        // The repeated delivery carries its original transaction id, so a game can recognise a
        // purchase it has already granted.
        EXPECT_EQ(outcomes.transactions, std::vector<std::string>{first[1]});
        again.Purchase("coin_pack_1");  // a new purchase never reuses an earlier transaction id
        ASSERT_EQ(outcomes.transactions.size(), 2u);
        // A counter that began afresh with each run would hand out first[0] again here.
        EXPECT_NE(outcomes.transactions[1], first[0]);
        // Confirms both the repeated purchase and the new one, which leaves nothing for the third
        // run to deliver.
        again.ConfirmPurchase(first[1]);
        again.ConfirmPurchase(outcomes.transactions[1]);
    }
    SimulatedStore last(StoreSettings{}, data.path, presenter);
    Outcomes outcomes(last);
    last.Initialize(catalogue);
    EXPECT_TRUE(outcomes.completed.empty());
}

TEST_F(SimulatedStoreTest, PriceTextsComeFromTheCatalogue) {
    SimulatedStore store(StoreSettings{}, data.path, presenter);
    store.Initialize(catalogue);
    EXPECT_EQ(store.FindProduct("coin_pack_1")->priceText, "$0.99");
    EXPECT_EQ(store.FindProduct("remove_ads")->type, ProductType::NonConsumable);
    EXPECT_FALSE(store.FindProduct("missing"));
}

TEST_F(SimulatedStoreTest, InitialisationFailureFromTheSettings) {
    StoreSettings s;
    s.initFails = true;
    SimulatedStore store(s, data.path, presenter);
    std::string reason;
    // The handle is never read; it is kept so that the subscription lasts through Initialize.
    [[maybe_unused]] auto handle = store.onInitializeFailed.Add([&](std::string r) { reason = r; });
    store.Initialize(catalogue);
    EXPECT_FALSE(store.IsInitialized());
    EXPECT_EQ(reason, "PurchasingUnavailable");
}

}  // namespace
}  // namespace platform
