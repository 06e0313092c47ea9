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
    if (!text) return;
    auto root = nlohmann::json::parse(*text, nullptr, false);
    if (root.is_discarded() || !root.is_object() ||
        !root.value("owned", nlohmann::json::array()).is_array()) {
        engine::Log::Format("Store: {} does not parse; no purchase is restored", file.string());
        return;
    }
    for (const auto& id : root["owned"])
        if (id.is_string()) owned.insert(id.get<std::string>());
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
    initialized = true;
    onInitialized.Invoke();
    for (const ProductDefinition& p : catalogue)
        if (p.type == ProductType::NonConsumable && owned.count(p.id)) onPurchaseRestored.Invoke(p.id);
}

const ProductDefinition* SimulatedStore::FindDefinition(std::string_view id) const {
    auto it = std::find_if(catalogue.begin(), catalogue.end(), [&](const auto& p) { return p.id == id; });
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
    purchasePending = true;
    ModalRequest confirm{"Confirm purchase", fmt::format("Buy {} for ${:.2f}?", id, p->priceUsd), "Buy",
                         "Cancel"};
    presenter.Ask(confirm, [this, id](bool accepted) { Finish(id, accepted); });
}

void SimulatedStore::Finish(const std::string& id, bool accepted) {
    purchasePending = false;
    if (!accepted) return onPurchaseFailed.Invoke(id, PurchaseFailure::UserCancelled);
    const bool fails = settings.purchaseFails ||
                       std::find(settings.failingProducts.begin(), settings.failingProducts.end(), id) !=
                           settings.failingProducts.end();
    if (fails) return onPurchaseFailed.Invoke(id, PurchaseFailure::PaymentDeclined);
    const ProductDefinition* p = FindDefinition(id);
    if (p && p->type == ProductType::NonConsumable) {
        owned.insert(id);
        SaveOwned();  // before the report: a grant must never be lost to a crash in its handler
    }
    engine::Log::Format("Store: purchase of {} completed", id);
    onPurchaseCompleted.Invoke(id);
}

void SimulatedStore::SaveOwned() const {
    nlohmann::json list = nlohmann::json::array();
    for (const auto& id : owned) list.push_back(id);
    detail::WriteTextAtomic(file, nlohmann::json{{"owned", std::move(list)}}.dump(2));
}

}  // namespace platform
