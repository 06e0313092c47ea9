#pragma once
// Turns the primary pointer into UI events once a frame (UI-events phase): a raycast of every canvas under
// the pointer, then enter and exit, down, drag, up and click to the topmost element that takes them (see
// PointerHandlers.h for order and bubbling). Holds the selected object that typed text goes to. While one
// is enabled it answers Input::IsPointerOverUi. A component; the latest enabled one is Current().
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RaycastResult.h"
#include "engine/ui/TextInputHandler.h"

namespace engine {

class EventSystem final : public Component {
  public:
    static EventSystem* Current() { return current.Get(); }

    // Every UI element under the screen point, topmost first. O(elements of every canvas with a raycaster).
    void RaycastAll(Vector2 screenPoint, std::vector<RaycastResult>& out);
    // True when at least one element is under the pointer (or the given point).
    bool IsPointerOverGameObject();
    bool IsPointerOverGameObject(Vector2 screenPoint);

    GameObject* GetCurrentSelectedGameObject() const { return selected.Get(); }
    // Tells the old selection it lost focus (an input field ends its edit) before selecting the new one.
    void SetSelectedGameObject(GameObject* object);

    // Pixels the pointer must travel while down before a drag begins.
    float GetDragThreshold() const { return dragThreshold; }
    void SetDragThreshold(float pixels) { dragThreshold = pixels; }

    // One frame of pointer and text processing; the UiSystem calls it.
    void Process();
    const PointerEventData& GetPointerData() const { return pointer; }

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    void ProcessHover(GameObject* over);
    void ProcessPress(GameObject* over);
    void ProcessDrag();
    void ProcessRelease(GameObject* over);
    void ProcessText();

    PointerEventData pointer;
    std::vector<Ref<GameObject>> hovered;  // the object under the pointer and its parents
    std::vector<Ref<GameObject>> nextHovered;
    Ref<GameObject> selected;
    Ref<GameObject> clickCandidate;  // the object whose click handler the press found
    std::vector<RaycastResult> hits;
    std::vector<TextInput::Entry> textEntries;
    float dragThreshold = 10;
    bool wasHeld = false;
    static inline Ref<EventSystem> current;
};

}  // namespace engine
