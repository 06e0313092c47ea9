#pragma once
// The shop screen: one template used as the home scene's shop page and as the level's shop popup. Holds
// the coin cards; while it is enabled the header bar steps aside. Main thread only.
#include <functional>
#include <vector>

#include "engine/scene/Ref.h"
#include "game/foundation/Singleton.h"

namespace engine {
class GameObject;
}
class ShopElementDetails;

class ShopController : public Singleton<ShopController> {
  public:
    static constexpr const char* kAddress = "Assets/ZorvResources/UI/Shared/ShopUI.prefab";
    // Closing in a level brings back what the shop hid there (the banner strip and the banner advert).
    static inline std::function<void()> onClosedInLevel;

    std::vector<engine::Ref<ShopElementDetails>> coinElement;
    engine::Ref<engine::GameObject> btnClose;

    void InitShop();
    // The close button's handler; the button shows only outside the home scene.
    void DestroyShop();

    static void RegisterPrefab();

  protected:
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
};
