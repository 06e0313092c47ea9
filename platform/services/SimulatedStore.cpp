/*
 * Keeps a purchase ledger in memory and rewrites it to disk after each change. The constructor
 * loads it, Initialize takes the catalogue and replays restored and unconfirmed purchases as
 * events, and Purchase opens a dialog whose answer arrives in Finish. A completed purchase stays
 * in the unconfirmed list until ConfirmPurchase removes it, so it is reported again at a later
 * start if the game never confirmed it. purchasePending allows one open dialog at a time.
 */
#include "platform/services/SimulatedStore.h"

#include <fmt/format.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "platform/services/detail/FileIo.h"

namespace platform {

SimulatedStore::SimulatedStore(const StoreSettings& settings, const std::filesystem::path& dataFolder,
                               ModalPresenter& presenter)
    : settings(settings), file(dataFolder / "store.json"), presenter(presenter) {
    auto text = detail::ReadText(file);
    // With no file the store starts empty, and the first transaction will be T1.
    if (!text) return;
    auto root = nlohmann::json::parse(*text, nullptr, false);
    if (root.is_discarded() || !root.is_object() ||
        !root.value("owned", nlohmann::json::array()).is_array()) {
        engine::Log::Format("Store: {} does not parse; no purchase is restored", file.string());
        return;
    }
    // A file without the owned key passes the check above because the default is an array.
    // Indexing then inserts null, which loops zero times.
    for (const auto& id : root["owned"])
        if (id.is_string()) owned.insert(id.get<std::string>());
    const nlohmann::json pending = root.value("unconfirmed", nlohmann::json::array());
    for (const auto& entry : pending.is_array() ? pending : nlohmann::json::array()) {
        if (!entry.is_object() || !entry.value("product", nlohmann::json()).is_string() ||
            !entry.value("transaction", nlohmann::json()).is_string())
            continue;
        unconfirmed.push_back({entry["product"].get<std::string>(), entry["transaction"].get<std::string>()});
    }
    const nlohmann::json last = root.value("last_transaction", nlohmann::json());
    if (last.is_number_integer()) lastTransaction = last.get<std::int64_t>();
}

void SimulatedStore::Initialize(const std::vector<ProductDefinition>& products) {
    if (initialized) {
        engine::Log::Write("Store: already initialised");
        return;
    }
    if (settings.initFails) {
        onInitializeFailed.Invoke("PurchasingUnavailable");
        return;
    }
    catalogue = products;
    // Set before the events go out, so a handler can already call FindProduct or Purchase.
    initialized = true;
    onInitialized.Invoke();
    // Owned ids outside the catalogue are not reported, yet they stay in the set and are written
    // back by Save.
    for (const ProductDefinition& p : catalogue)
        if (p.type == ProductType::NonConsumable && owned.count(p.id)) onPurchaseRestored.Invoke(p.id);
    // A copy: a handler may confirm while we deliver.
    const std::vector<Unconfirmed> again = unconfirmed;
    for (const Unconfirmed& u : again) {
        engine::Log::Format("Store: delivering the unconfirmed purchase {} of {} again", u.transactionId,
                            u.productId);
        onPurchaseCompleted.Invoke(u.productId, u.transactionId);
    }
}

void SimulatedStore::ConfirmPurchase(std::string_view transactionId) {
    auto it = std::find_if(unconfirmed.begin(), unconfirmed.end(),
                           [&](const Unconfirmed& u) { return u.transactionId == transactionId; });
    // An unknown or already confirmed id changes nothing and writes nothing.
    if (it == unconfirmed.end()) return;
    unconfirmed.erase(it);
    Save();
}

const ProductDefinition* SimulatedStore::FindDefinition(std::string_view id) const {
    auto it = std::find_if(catalogue.begin(), catalogue.end(), [&](const auto& p) { return p.id == id; });
    // Points into catalogue, which is assigned once, at the successful Initialize, so the pointer
    // stays valid afterwards.
    return it == catalogue.end() ? nullptr : &*it;
}

std::optional<Product> SimulatedStore::FindProduct(std::string_view id) const {
    const ProductDefinition* p = initialized ? FindDefinition(id) : nullptr;
    if (!p) return std::nullopt;
    const bool isOwned = p->type == ProductType::NonConsumable && owned.count(p->id) > 0;
    return Product{p->id, p->type, fmt::format("${:.2f}", p->priceUsd), true, isOwned};
}

void SimulatedStore::Purchase(std::string_view productId) {
    std::string id(productId);
    if (!initialized) return onPurchaseFailed.Invoke(id, PurchaseFailure::StoreNotInitialized);
    const ProductDefinition* p = FindDefinition(id);
    if (!p) return onPurchaseFailed.Invoke(id, PurchaseFailure::ProductUnavailable);
    if (purchasePending) return onPurchaseFailed.Invoke(id, PurchaseFailure::ExistingPurchasePending);
    if (p->type == ProductType::NonConsumable && owned.count(id))
        return onPurchaseFailed.Invoke(id, PurchaseFailure::DuplicateTransaction);
    // Raised before Ask: if the presenter answered at once, Finish would clear the flag first and
    // a later set would block every further purchase.
    purchasePending = true;
    ModalRequest confirm{"Confirm purchase", fmt::format("Buy {} for ${:.2f}?", id, p->priceUsd), "Buy",
                         "Cancel"};
    // id is captured by value because the caller's view may be gone when the answer comes; the
    // store itself must still exist then.
    presenter.Ask(confirm, [this, id](bool accepted) { Finish(id, accepted); });
}

void SimulatedStore::Finish(const std::string& id, bool accepted) {
    // Cleared before any report, so a handler can start the next purchase straight away.
    purchasePending = false;
    if (!accepted) return onPurchaseFailed.Invoke(id, PurchaseFailure::UserCancelled);
    const bool fails = settings.purchaseFails ||
                       std::find(settings.failingProducts.begin(), settings.failingProducts.end(), id) !=
                           settings.failingProducts.end();
    if (fails) return onPurchaseFailed.Invoke(id, PurchaseFailure::PaymentDeclined);
    const ProductDefinition* p = FindDefinition(id);
    // Consumables stay out of owned, which is what lets them be bought again.
    if (p && p->type == ProductType::NonConsumable) owned.insert(id);
    // Incremented first: a saved 7 gives T8. Save stores the counter, so numbering carries on in
    // the next run.
    const std::string transaction = fmt::format("T{}", ++lastTransaction);
    unconfirmed.push_back({id, transaction});
    Save();  // before the report: a grant must never be lost to a crash in its handler
    engine::Log::Format("Store: purchase {} of {} completed", transaction, id);
    onPurchaseCompleted.Invoke(id, transaction);
}

void SimulatedStore::Save() const {
    nlohmann::json list = nlohmann::json::array();
    for (const auto& id : owned) list.push_back(id);
    nlohmann::json pending = nlohmann::json::array();
    for (const Unconfirmed& u : unconfirmed)
        pending.push_back({{"product", u.productId}, {"transaction", u.transactionId}});
    detail::WriteTextAtomic(file, nlohmann::json{{"owned", std::move(list)},
                                                 {"unconfirmed", std::move(pending)},
                                                 {"last_transaction", lastTransaction}}
                                      .dump(2));
}

}  // namespace platform
