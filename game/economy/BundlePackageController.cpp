/*
 * Keeps the first instance, fills its bundle data from the shipped file and passes a bundle's
 * rewards on to be granted.
 */
#include "game/economy/BundlePackageController.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "game/economy/OfferFileLoad.h"
#include "game/economy/OfferRewards.h"

void BundlePackageController::Awake() {
    if (!instance)
        instance = this;
    else if (instance.Get() != this)
        engine::Destroy(GetGameObject());
}

engine::Task<void> BundlePackageController::InitBundlePackage() {
    engine::Ref<BundlePackageController> self(this);
    std::optional<BundlePackageData> data = co_await LoadOfferFile<BundlePackageData>(
        std::string(), std::string(), kAddress, &ParseBundlePackage);
    // self is tested because the object can be destroyed during the load, and the result is
    // written into its member.
    if (self && data) self->bundlePackageData = std::move(*data);
}

void BundlePackageController::GrantBundle(const Bundle& bundle) {
    GrantOfferRewards(bundle.rewards);
}
