#pragma once
// One bundle card of the shop, bound to its bundle by type: name, price, reward cells and the buy button.
// Main thread only.
#include <optional>
#include <string>
#include <vector>

#include "engine/events/EventHandle.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/economy/OfferData.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine
class OfferRewardCell;

class BundlePackageElement : public engine::Component {
  public:
    std::string bundleType;
    std::optional<Bundle> bundle;  // none when the file holds no bundle of the type
    engine::Ref<engine::Text> txtBundleName;
    engine::Ref<engine::Text> txtPrice;
    std::vector<engine::Ref<OfferRewardCell>> rewardItems;
    engine::Ref<engine::RectTransform> boosterParent;

    void OnClickBuy();
    void Instances_onBuySuccsesIapPackage();
    void ChangeLanguage();

  protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    engine::EventHandle languageChanged;
};
