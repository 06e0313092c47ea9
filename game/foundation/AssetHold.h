#pragma once
// One counted reference to an asset loaded through AddressablesManager, given back when the hold takes
// another or dies with its owner. A copy holds nothing: a component copied from a live one must not give back
// a reference it never took.
#include <memory>
#include <utility>

#include "game/foundation/AddressablesManager.h"

template <typename T>
class AssetHold {
  public:
    AssetHold() = default;
    AssetHold(const AssetHold&) {}
    AssetHold& operator=(const AssetHold&) {
        Reset();
        return *this;
    }
    ~AssetHold() { Reset(); }

    // Takes over the reference that came with loaded, giving back the one held before.
    void Keep(std::shared_ptr<T> loaded) {
        Reset();
        asset = std::move(loaded);
    }

  private:
    void Reset() {
        AddressablesManager::ReleaseAsset(asset);
        asset.reset();
    }

    std::shared_ptr<T> asset;
};
