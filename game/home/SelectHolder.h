#pragma once
// The home screen's bottom bar: three buttons (shop, home, stories) over a highlight that slides under the
// selected one, and the page changes other screens ask for without an advert. One per home scene; a second
// bar removes its own object. Drags on the bar are taken and ignored, so a swipe changes no page.
#include <array>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/scene/Ref.h"
#include "engine/ui/PointerHandlers.h"
#include "game/foundation/Singleton.h"

namespace engine {
class Transform;
}
class BottomButton;
class HolderPageController;

class SelectHolder final : public Singleton<SelectHolder>,
                           public engine::BeginDragHandler,
                           public engine::DragHandler,
                           public engine::EndDragHandler {
  public:
    engine::Ref<engine::Transform> xanh;
    float easing = 0.5f;                               // seconds of the highlight's move
    int currentPage = 2;                               // 1-based: the home button
    std::array<engine::Ref<BottomButton>, 3> buttons;  // shop, home, stories
    std::vector<float> xanhPosX;                       // the highlight's local x under each button
    engine::Ref<HolderPageController> pageController;

    // Selects the button with that 1-based index and shows its page.
    void MoveXanh(int index);
    // By array index.
    void SetButtonStates(int index);
    void QuickShowHome();
    void QuickShowShop();
    void QuickShowStoryPage();
    bool IsHighlightMoving() const { return moving; }

    void OnBeginDrag(engine::PointerEventData&) override {}
    void OnDrag(engine::PointerEventData&) override {}
    void OnEndDrag(engine::PointerEventData&) override {}

  protected:
    void Start() override;
    void Update() override;

  private:
    void StepHighlight();
    bool moving = false;
    float moveT = 0;
    engine::Vector3 moveStart;
    engine::Vector3 moveEnd;
};
