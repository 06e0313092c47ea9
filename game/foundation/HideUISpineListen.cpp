/*
 * Subscribes a skeleton graphic to ZorvManager's hide and show events and fades only its alpha;
 * unlike HideUIListen it uses no canvas group and leaves input alone.
 */
#include "game/foundation/HideUISpineListen.h"

#include "engine/ui/UiTweens.h"
#include "game/foundation/ZorvManager.h"

void HideUISpineListen::OnEnable() {
    // Done before the overlay check, so direct calls to HideAllUI and ShowAllUI find the graphic
    // even without an overlay.
    if (!skeletonGraphic) skeletonGraphic = GetComponent<engine::SkeletonGraphic>();
    if (!ZorvManager::Instance) return;
    hideHandle = ZorvManager::Instance->onHideAllUI.Add([this] { HideAllUI(); });
    showHandle = ZorvManager::Instance->onShowAllUI.Add([this] { ShowAllUI(); });
}

void HideUISpineListen::OnDisable() {
    if (!ZorvManager::Instance) return;
    ZorvManager::Instance->onHideAllUI.Remove(hideHandle);
    ZorvManager::Instance->onShowAllUI.Remove(showHandle);
}

void HideUISpineListen::HideAllUI() {
    if (skeletonGraphic) engine::UiTweens::Fade(*skeletonGraphic, 0, 0.25f);
}

void HideUISpineListen::ShowAllUI() {
    if (skeletonGraphic) engine::UiTweens::Fade(*skeletonGraphic, 1, 0.25f);
}
