/*
 * Puts each listed element at its new or default position, in local or world space, and then has
 * the slot bar, if there is one, lay itself out again.
 */
#include "game/gameplay/UIPositionManager.h"

#include "game/gameplay/UnderBoxController.h"

void UIElementPosition::SetPosition(bool isUseNewPos) {
    engine::Transform* t = element.Get();
    if (!t) return;
    // The flag holds back only the default position; the new one is applied regardless.
    if (!isUseNewPos && useCurrentDefaultPosition) return;
    engine::Vector3 target = isUseNewPos ? newPosition : defaultPosition;
    if (isLocalPostion)
        t->SetLocalPosition(target);
    else
        t->SetPosition(target);
}

void UIElementPosition::SetTranform(engine::Transform& _element) {
    // The first element set is kept, and later calls change nothing while it lives.
    if (!element) element = &_element;
}

void UIPositionManager::SetPosition(bool isUseNewPos) {
    for (UIElementPosition& e : uiElementPositions) e.SetPosition(isUseNewPos);
    if (UnderBoxController* bar = UnderBoxController::instance.Get()) bar->InitBoxPosition();
}
