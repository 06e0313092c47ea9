#pragma once
// The desktop store: prices from the game's catalogue, a confirmation dialog per purchase, failures from the
// settings, and owned non-consumables kept in store.json in the data folder. Owned by the runtime; the
// presenter must outlive it.
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/services/ModalPresenter.h"
#include "platform/services/ServiceSettings.h"
#include "platform/services/Store.h"

namespace platform {

class SimulatedStore final : public Store {
  public:
    SimulatedStore(const StoreSettings& settings, const std::filesystem::path& dataFolder,
                   ModalPresenter& presenter);

    void Initialize(const std::vector<ProductDefinition>& catalogue) override;
    bool IsInitialized() const override { return initialized; }
    std::optional<Product> FindProduct(std::string_view id) const override;
    void Purchase(std::string_view productId) override;

  private:
    const ProductDefinition* FindDefinition(std::string_view id) const;
    void Finish(const std::string& id, bool accepted);
    void SaveOwned() const;

    StoreSettings settings;
    std::filesystem::path file;
    ModalPresenter& presenter;
    std::vector<ProductDefinition> catalogue;
    std::set<std::string, std::less<>> owned;
    bool initialized = false;
    bool purchasePending = false;
};

}  // namespace platform
