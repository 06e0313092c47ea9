/*
 * Gives tutorial overlays the steps they share: finding the active one, fading highlight groups,
 * and reaching the level HUD through two callbacks that may be unset.
 */
#include "game/story/TutorialController.h"

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiTweens.h"
#include "game/foundation/AddressablesManager.h"

TutorialController* TutorialController::FindFirstActive() {
    engine::SceneManager* scenes = engine::SceneManager::Current();
    return scenes ? scenes->FindObjectOfType<TutorialController>() : nullptr;
}

bool TutorialController::IsHoldingCountdown() {
    const TutorialController* tutorial = FindFirstActive();
    return tutorial && tutorial->isPauseTimeBeforeStart;
}

void TutorialController::StartAplyCanvas() {
    if (engine::Canvas* canvas = GetComponent<engine::Canvas>())
        canvas->SetWorldCamera(engine::Camera::Main());
}

// Alpha goes to 0 before the group is activated, so it cannot flash at its former alpha before the
// fade.
void TutorialController::ShowHighlight(engine::CanvasGroup& group) {
    group.SetAlpha(0);
    group.GetGameObject().SetActive(true);
    engine::UiTweens::Fade(group, 1, 0.3f);
}

engine::Task<void> TutorialController::HideHighlight(engine::CanvasGroup& group) {
    // The group can be destroyed during the fade, so a Ref taken before the wait is tested after
    // it, not the reference.
    engine::Ref<engine::CanvasGroup> held(group);
    co_await engine::UiTweens::Fade(group, 0, 0.3f).AwaitCompletion();
    if (held) held->GetGameObject().SetActive(false);
}

void TutorialController::ShowMaskTopBottom() {
    if (setMaskTopBottom) setMaskTopBottom(true);
}

void TutorialController::HideMaskTopBottom() {
    if (setMaskTopBottom) setMaskTopBottom(false);
}

void TutorialController::ResumeRunCountdownTime() {
    // Cleared first: the restarting HUD asks IsHoldingCountdown, and this tutorial would still
    // answer yes.
    isPauseTimeBeforeStart = false;
    if (startCountdownFromRoot) startCountdownFromRoot();
}

void TutorialController::DestroyThis() {
    HideMaskTopBottom();
    AddressablesManager::ReleaseInstance(engine::Ref<engine::GameObject>(GetGameObject()));
}
