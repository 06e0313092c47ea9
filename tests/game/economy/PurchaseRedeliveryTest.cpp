// A run killed at any moment after the store confirmed a purchase: the next start credits it exactly once,
// a coin pack's coins as a bundle's coins and boosters.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <random>
#include <thread>

#include "../foundation/FoundationFixture.h"
#include "../foundation/ScriptedServices.h"
#include "engine/scene/GameObject.h"
#include "game/economy/BundlePackageController.h"
#include "game/economy/IAPController.h"
#include "game/economy/OfferRewards.h"
#include "game/economy/offers/OfferCredit.h"
#include "game/foundation/Configs.h"
#include "game/level_screens/BoostManager.h"
#include "platform/services/HeadlessModalPresenter.h"
#include "platform/services/Services.h"
#include "platform/services/SimulatedStore.h"

namespace {

// These three values repeat the amounts in the JSON that SetUp writes. The expected balances are
// computed from them, so both places must change together.
constexpr int PackValue = 100;
constexpr int BundleCoins = 1000;
constexpr int BundleMagnets = 2;

// What one purchase of a product must add to the save. Zero magnets also tells the final check
// that no booster count may be stored.
struct Product {
    const char* id;
    int coins;
    int magnets;
};

// The runs are real child processes that share two things on disk with the parent: the save in
// prefsDir and the store's ledger in storeDir. The parent starts a child, kills it or lets it end,
// waits for it, and only then reads the files.
class PurchaseRedelivery : public foundation_test::FoundationFixture {
  protected:
    void SetUp() override {
        WriteAsset("Resources/JsonData/shop.json",
                   R"({"coin_pack": [{"id": "a", "value": 100, "price": 0.99, "product_id": "pack.a"}]})");
        WriteAsset("ZorvResources/Shop/bundle_package.json",
                   R"({"bundles": [{"bundle_type": "b", "package_id": "bundle.b", "price_text": "$2.99",
                       "rewards": [{"type": "Gold", "amount": 1000}, {"type": "Boost_Magnet", "amount": 2}]}]})");
        OfferCredit::Install();
        Start(TempRoot());
        storeDir = foundation_test::UniqueTempDir("store");
        // Each run opens the save itself, as the app does; the parent holds no connection across a fork.
        engine::Prefs::Install(nullptr);
        // Prefs is detached first, so it holds no pointer to the store that is closed here.
        store.reset();
    }
    void TearDown() override {
        OfferRewards::credit = nullptr;
        std::error_code ec;
        std::filesystem::remove_all(storeDir, ec);
    }

    // One app run in a child: start the store (which delivers what was not confirmed), then, when asked,
    // buy the product again and again until killed, each time through its buy button's grant.
    pid_t Run(bool buyForever, const std::string& product = {}) {
        // The parent returns at once with the child's id, or with -1 when the fork failed. All
        // code below runs in the child alone, which leaves through _exit and so never returns into
        // the test runner or its teardown.
        const pid_t pid = ::fork();
        if (pid != 0) return pid;
        engine::PreferenceStore save(prefsDir / "prefs.db");
        engine::Prefs::Install(&save);
        // Accept mode answers the store's dialogs by itself, so a purchase goes through with
        // nobody there to confirm it.
        platform::HeadlessModalPresenter presenter(platform::HeadlessModalPresenter::Mode::Accept);
        foundation_test::ScriptedServices services(
            nullptr,
            std::make_unique<platform::SimulatedStore>(platform::StoreSettings{}, storeDir, presenter));
        engine::GameObject::Create("Boosts").AddComponent<BoostManager>();
        auto& bundles = engine::GameObject::Create("Bundles").AddComponent<BundlePackageController>();
        auto& iap = engine::GameObject::Create("IAP").AddComponent<IAPController>();
        iap.InitIap().Forget();
        // Code 3 marks a store that did not start. It fails the parent's check in both kinds of
        // run: a buying run must end by a signal, the last one with code 0.
        if (!StepUntil([] { return platform::Services::Current()->GetStore().IsInitialized(); })) ::_exit(3);
        while (buyForever) {
            // The grant is set again before each click, as each press of a buy button would do.
            // The captured references stay valid because this loop never ends by itself.
            iap.onBuySuccsesIapPackage = [&] {
                if (product == "pack.a")
                    IAPController::GrantCoinPack({"a", {}, PackValue, 0.99f, 0, "pack.a"});
                else
                    BundlePackageController::GrantBundle(bundles.bundlePackageData.bundles.front());
            };
            iap.OnPurchaseClicked(product);
        }
        // Reached only when nothing is to be bought, after the store has started. The _exit that
        // follows runs no destructors, so the save is detached by hand.
        engine::Prefs::Install(nullptr);
        ::_exit(0);
    }

    nlohmann::json StoreLedger() const {
        std::ifstream in(storeDir / "store.json");
        // Exceptions are off, so an absent or unreadable ledger gives a discarded value instead of
        // a throw. Callers test is_object() before they look inside.
        return nlohmann::json::parse(in, nullptr, false);
    }

    std::filesystem::path storeDir;
};

TEST_F(PurchaseRedelivery, KilledRunsAreCreditedExactlyOnceAtTheNextStart) {
    for (const Product& product :
         {Product{"pack.a", PackValue, 0}, Product{"bundle.b", BundleCoins, BundleMagnets}}) {
        SCOPED_TRACE(product.id);
        // Each product starts from a new install: no store ledger, no save.
        engine::Prefs::Install(nullptr);
        store.reset();
        std::filesystem::remove_all(storeDir);
        std::filesystem::create_directories(storeDir);
        // The side files go together with the database, so nothing from the previous product's
        // runs can come back through them.
        for (const char* file : {"prefs.db", "prefs.db-wal", "prefs.db-shm"})
            std::filesystem::remove(prefsDir / file);
        // A new seed on each execution varies the delays. It is printed with failures so the same
        // delays can be drawn again, though the exact moment of a kill still depends on the
        // machine.
        const unsigned seed = std::random_device{}();
        std::mt19937 random(seed);
        // From half a millisecond to 30 milliseconds, so that kills can land in the start-up as
        // well as within a purchase.
        std::uniform_int_distribution<int> micros(500, 30000);
        int killsWithUnconfirmed = 0;
        for (int i = 0; i < 50; ++i) {
            const pid_t child = Run(true, product.id);
            // This must stay ahead of the kill: a failed fork gives -1, and kill with -1 signals
            // all processes the user may signal.
            ASSERT_GT(child, 0);
            std::this_thread::sleep_for(std::chrono::microseconds(micros(random)));
            ::kill(child, SIGKILL);
            int status = 0;
            // After this wait the child is gone and writes no more, so the ledger can be read and
            // the next run has the files to itself.
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            ASSERT_TRUE(WIFSIGNALED(status)) << "run " << i << " ended on its own; seed " << seed;
            const nlohmann::json ledger = StoreLedger();
            // Counted for the printed summary only. Whether a kill hits the gap between purchase
            // and confirmation is chance, so the test does not demand it.
            if (ledger.is_object() && !ledger.value("unconfirmed", nlohmann::json::array()).empty())
                ++killsWithUnconfirmed;
        }
        // This run buys nothing. It starts the store, which delivers what the last killed run left
        // unconfirmed, and ends normally.
        const pid_t last = Run(false);
        int status = 0;
        ASSERT_EQ(::waitpid(last, &status, 0), last);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

        const nlohmann::json ledger = StoreLedger();
        ASSERT_TRUE(ledger.is_object());
        // The ledger began empty, so the last transaction number is also the number of purchases.
        // With 3 purchases the pack must give 3 * 100 = 300 coins above the default, and the
        // bundle 3000 coins and 6 magnets above the starting count.
        const std::int64_t bought = ledger.value("last_transaction", std::int64_t{0});
        EXPECT_GT(bought, 0) << "no run completed a purchase";
        EXPECT_TRUE(ledger["unconfirmed"].empty());
        // Opens the save in the parent, so the values checked below are the ones the children left
        // on disk.
        RestartPrefs();
        EXPECT_EQ(static_cast<std::int64_t>(Configs::Coin), Configs::default_coin + product.coins * bought)
            << "seed " << seed;
        // The first grant stores the count on top of the table's starting count.
        const int startingMagnets = BoostManager::BuiltInTable().boost.front().default_number;
        // The pack grants no booster, so its key must be absent and read as 0. For the bundle the
        // first row of the built-in table is taken as the magnet's.
        EXPECT_EQ(engine::Prefs::GetInt("BOOST_COUNT_Magnet", 0),
                  product.magnets ? startingMagnets + product.magnets * bought : 0)
            << "seed " << seed;
        std::cout << product.id << ": purchases " << bought << ", kills with an unconfirmed purchase "
                  << killsWithUnconfirmed << ", seed " << seed << "\n";
        engine::Prefs::Install(nullptr);
    }
}

}  // namespace
