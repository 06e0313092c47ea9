#pragma once
// The home scene's pager: the shop, home and stories pages side by side, slid and faded so that one shows.
// The shop page is made from the shop's template on its first visit and kept until the scene ends. One per
// home scene; main thread only.
#include <array>
#include <functional>

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/task/CancellationTokenSource.h"
#include "engine/task/Task.h"
#include "game/foundation/Singleton.h"
#include "game/home/PageType.h"
#include "game/home/PageView.h"

namespace engine {
class RectTransform;
class Transform;
}  // namespace engine

class HolderPageController final : public Singleton<HolderPageController> {
  public:
    static constexpr const char* kShopAddress = "Assets/ZorvResources/UI/Shared/ShopUI.prefab";

    PageType currentPage = PageType::HOME;
    std::array<PageView, 3> pageView;  // 0 stories, 1 shop, 2 home
    engine::Ref<engine::RectTransform> canvasParent;
    float canvasWidth = 0;
    float canvasHeight = 0;
    engine::Ref<engine::GameObject> shopPage;

    // Sizes the pages to canvasParent and shows the home page alone.
    void InitHoldePage();
    // -1 shop, 0 home, 1 stories; any other index shows the stories page and keeps currentPage.
    // actionDone (may be empty) runs when the slide ends.
    void ChangePage(int index, std::function<void()> actionDone = {});
    void DisableOutSizeCamCanvas(int index);
    engine::Task<void> LoadShopPage();

    // Where the story side fills the stories page.
    engine::Transform* StoriesPage() const;

  protected:
    void OnDestroy() override;

  private:
    static int PageSlot(int index);
    engine::CancellationTokenSource cancellationTokenSource;
};
