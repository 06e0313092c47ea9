#pragma once
// One button of the home screen's bottom bar: the page it opens, its advert placement, and its selected
// and normal looks. A component on the button's object, wired by the bar's builder.
#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/services/TrackingPlacement.h"

namespace engine {
class CanvasGroup;
class Text;
class UiImage;
}  // namespace engine

class BottomButton final : public engine::Component {
  public:
    int index = 1;      // 1-based place in the bar
    int indexPage = 0;  // -1 shop, 0 home, 1 stories
    TrackingPlacement placement = TrackingPlacement::unknown;
    engine::Ref<engine::CanvasGroup> iconSelect;
    engine::Ref<engine::UiImage> iconDeSelect;
    engine::Ref<engine::Text> txt_lable;
    engine::Color selectedColor = engine::Color::White();
    bool logsShopVisit = false;  // the shop button reports each tap as a shop opening

    // The tap: another page than the selected one opens after an interstitial at this button's placement.
    void OnButtonClick();
    void SlectPage();
    void SetSelect();
    void SetNormal();
    void log_shop_visit();
};
