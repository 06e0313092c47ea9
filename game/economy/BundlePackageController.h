#pragma once
// The bundles the store sells: read once per run from the shipped file before the store starts (they have
// no remote text). One instance for the run; a later copy removes its object. Main thread only.
#include "engine/scene/Ref.h"
#include "engine/task/Task.h"
#include "game/economy/OfferData.h"
#include "game/foundation/DynamicLoading.h"

class BundlePackageController : public DynamicLoading {
  public:
    static inline engine::Ref<BundlePackageController> instance;
    static constexpr const char* kAddress = "Assets/ZorvResources/Shop/bundle_package.json";

    BundlePackageData bundlePackageData;  // empty until loaded

    // Fails when the file cannot be loaded; a file that does not read leaves the data as it was.
    engine::Task<void> InitBundlePackage();
    // Every reward of the bundle, credited at once.
    static void GrantBundle(const Bundle& bundle);

  protected:
    void Awake() override;
};
