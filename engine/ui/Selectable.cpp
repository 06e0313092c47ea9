/*
 * Keeps the hovered and pressed flags from pointer events and derives the state from them and from
 * IsInteractable whenever it is asked for. Changes made through the setters and handlers here end
 * in RefreshTransition, which tints the target graphic.
 */
#include "engine/ui/Selectable.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

// Hover and press belong to the original's pointer, so a copy starts without them.
Selectable::Selectable(const Selectable& other)
    : Component(other),
      interactable(other.interactable),
      targetGraphic(other.targetGraphic),
      colors(other.colors) {}

void Selectable::RemapReferences(const CloneMap& map) {
    map.Remap(targetGraphic);
}

void Selectable::SetInteractable(bool value) {
    interactable = value;
    // Otherwise an element enabled again before the pointer is released would show as pressed.
    if (!value) pressed = false;
    RefreshTransition();
}

bool Selectable::IsInteractable() const {
    if (!interactable) return false;
    // Starts at the element's own object. Disabled groups are passed over, and a group that
    // ignores its parents ends the climb only after its own flag has counted.
    for (const GameObject* g = &GetGameObject(); g; g = g->GetParent()) {
        const auto* group = g->GetComponent<CanvasGroup>();
        if (!group || !group->IsEnabled()) continue;
        if (!group->IsInteractable()) return false;
        if (group->GetIgnoreParentGroups()) break;
    }
    return true;
}

void Selectable::SetTargetGraphic(Graphic* graphic) {
    // The replaced graphic would otherwise keep the last state's tint.
    if (Graphic* old = targetGraphic.Get(); old && old != graphic) old->SetTint(Color::White());
    targetGraphic = graphic;
    RefreshTransition();
}

void Selectable::SetColors(const ColorBlock& value) {
    colors = value;
    RefreshTransition();
}

// The order is the priority: disabled hides a press, and a press hides the hover, even after the
// pointer has left.
SelectionState Selectable::GetState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (pressed) return SelectionState::Pressed;
    if (hovered) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::RefreshTransition() {
    Graphic* g = targetGraphic.Get();
    if (!g) return;
    Color c = colors.normalColor;
    switch (GetState()) {
        case SelectionState::Normal:
            c = colors.normalColor;
            break;
        case SelectionState::Highlighted:
            c = colors.highlightedColor;
            break;
        case SelectionState::Pressed:
            c = colors.pressedColor;
            break;
        case SelectionState::Disabled:
            c = colors.disabledColor;
            break;
    }
    g->SetTint(c * colors.colorMultiplier);
}

void Selectable::OnPointerEnter(PointerEventData&) {
    hovered = true;
    RefreshTransition();
}

void Selectable::OnPointerExit(PointerEventData&) {
    hovered = false;
    RefreshTransition();
}

void Selectable::OnPointerDown(PointerEventData&) {
    // A press on a disabled element is not remembered, so enabling it later does not show it
    // pressed.
    if (IsInteractable()) pressed = true;
    RefreshTransition();
}

void Selectable::OnPointerUp(PointerEventData&) {
    pressed = false;
    RefreshTransition();
}

}  // namespace engine
