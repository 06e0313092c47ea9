#pragma once
// Base of the elements a player presses (buttons, toggles): an interactable flag that canvas groups above
// can also turn off, and a colour transition of a target graphic by state (normal, highlighted under the
// pointer, pressed, disabled) applied as the graphic's tint, so the colour the game gives the graphic
// stays its own. The transition is immediate.
#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {

struct ColorBlock {
    Color normalColor = Color::White();
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1;
};

enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

class Selectable : public Component,
                   public PointerEnterHandler,
                   public PointerExitHandler,
                   public PointerDownHandler,
                   public PointerUpHandler {
  public:
    bool GetInteractable() const { return interactable; }
    void SetInteractable(bool value);
    // Its own flag and every canvas group above it.
    bool IsInteractable() const;

    Graphic* GetTargetGraphic() const { return targetGraphic.Get(); }
    void SetTargetGraphic(Graphic* graphic);
    const ColorBlock& GetColors() const { return colors; }
    void SetColors(const ColorBlock& value);

    SelectionState GetState() const;
    // Re-applies the state's colour; call after a canvas group above changed interactable.
    void RefreshTransition();

    void OnPointerEnter(PointerEventData& data) override;
    void OnPointerExit(PointerEventData& data) override;
    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;

  protected:
    Selectable() = default;
    Selectable(const Selectable& other);
    void RemapReferences(const CloneMap& map) override;

  private:
    bool interactable = true;
    Ref<Graphic> targetGraphic;
    ColorBlock colors;
    bool hovered = false;
    bool pressed = false;
};

}  // namespace engine
