/*
 * Tells a tap from a drag with one flag: pointer down clears it, a drag event sets it, and pointer
 * up opens the panel only if it is still clear.
 */
#include "game/debug/DraggableButton.h"

#include "engine/scene/Transform.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "game/debug/DebugTool.h"

void DraggableButton::Start() {
    if (auto* rect = GetComponent<engine::RectTransform>()) initialPosition = rect->GetAnchoredPosition();
}

void DraggableButton::OnPointerDown(engine::PointerEventData&) {
    isDragging = false;
}

void DraggableButton::OnDrag(engine::PointerEventData& data) {
    if (auto* rect = GetComponent<engine::RectTransform>())
        if (auto world = engine::RectTransformUtility::ScreenPointToWorldPointInRectangle(
                *rect, data.position, nullptr))
            GetTransform().SetPosition(*world);
    // Set even when the point could not be converted and the button stayed put, so such a gesture
    // does not open the panel either.
    isDragging = true;
}

void DraggableButton::OnPointerUp(engine::PointerEventData&) {
    if (!isDragging)
        OpenPopup();
    else
        isDragging = false;
}

void DraggableButton::OpenPopup() {
    if (DebugTool* tool = DebugTool::Instance(); tool && tool->debugPanel) tool->debugPanel->SetActive(true);
}
