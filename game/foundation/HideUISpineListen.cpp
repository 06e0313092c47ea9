#include "game/foundation/HideUISpineListen.h"

#include "game/foundation/ZorvManager.h"

void HideUISpineListen::OnEnable() {
    if (!ZorvManager::Instance) return;
    hideHandle = ZorvManager::Instance->onHideAllUI.Add([this] { HideAllUI(); });
    showHandle = ZorvManager::Instance->onShowAllUI.Add([this] { ShowAllUI(); });
    listening = true;
}

void HideUISpineListen::OnDisable() {
    listening = false;
    if (!ZorvManager::Instance) return;
    ZorvManager::Instance->onHideAllUI.Remove(hideHandle);
    ZorvManager::Instance->onShowAllUI.Remove(showHandle);
}
