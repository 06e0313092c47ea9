/*
 * Ties a canvas group's alpha to ZorvManager's hide-all and show-all events; the handles stored on
 * enable are what OnDisable uses to unsubscribe.
 */
#include "game/foundation/HideUIListen.h"

#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiTweens.h"
#include "game/foundation/ZorvManager.h"

void HideUIListen::OnEnable() {
    if (!ZorvManager::Instance) return;
    hideHandle = ZorvManager::Instance->onHideAllUI.Add([this] { HideAllUI(); });
    showHandle = ZorvManager::Instance->onShowAllUI.Add([this] { ShowAllUI(); });
}

void HideUIListen::OnDisable() {
    if (!ZorvManager::Instance) return;
    ZorvManager::Instance->onHideAllUI.Remove(hideHandle);
    ZorvManager::Instance->onShowAllUI.Remove(showHandle);
}

void HideUIListen::HideAllUI() {
    auto* group = GetComponent<engine::CanvasGroup>();
    if (!group) group = &GetGameObject().AddComponent<engine::CanvasGroup>();
    // Input is cut before the fade begins, whereas showing restores it only after the fade ends.
    group->SetInteractable(false);
    engine::UiTweens::Fade(*group, 0, 0.25f);
}

void HideUIListen::ShowAllUI() {
    auto* group = GetComponent<engine::CanvasGroup>();
    if (!group) return;
    // The callback runs after the fade, when the group may be gone, so it checks a Ref instead of
    // using the raw pointer.
    engine::Ref<engine::CanvasGroup> ref(group);
    engine::UiTweens::Fade(*group, 1, 0.25f).OnComplete([ref] {
        if (ref) ref->SetInteractable(true);
    });
}
