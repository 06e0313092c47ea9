#pragma once
// The shop screen: one template used as the home scene's shop page and as the level's shop popup. Holds
// the offer cards above the coin cards in one scrolled list; while it is enabled the header bar steps aside.
// Main thread only.
#include <functional>
#include <vector>

#include "engine/scene/Ref.h"
#include "game/foundation/Singleton.h"

namespace engine {
class GameObject;
class RectTransform;
class ScrollRect;
class Transform;
}  // namespace engine
class ShopElementDetails;

class ShopController : public Singleton<ShopController> {
  public:
    static constexpr const char* kAddress = "Assets/ZorvResources/UI/Shared/ShopUI.prefab";
    // Closing in a level brings back what the shop hid there (the banner strip and the banner advert).
    static inline std::function<void()> onClosedInLevel;
    // The offers' cards (starter pack, ad removal, bundles, free coins) come from the module above this one,
    // which adds them to the list's content and to sections, above the coin cards.
    static inline std::function<void(ShopController&, engine::Transform& content)> buildOffers;

    std::vector<engine::Ref<ShopElementDetails>> coinElement;
    engine::Ref<engine::GameObject> btnClose;
    engine::Ref<engine::GameObject> starterPack;  // the starter-pack card; none without the offers
    engine::Ref<engine::ScrollRect> scroll;
    // The list's rows, top to bottom; a hidden row takes no room.
    std::vector<engine::Ref<engine::RectTransform>> sections;

    void InitShop();
    // Shows the starter-pack card exactly while the offer runs; decided when the shop starts.
    void CheckBuyStarterPack();
    // Stacks the shown rows from the top and sizes the list to them.
    void LayoutSections();
    // The close button's handler; the button shows only outside the home scene.
    void DestroyShop();

    static void RegisterPrefab();

  protected:
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
};
