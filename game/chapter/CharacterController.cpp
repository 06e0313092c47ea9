/*
 * Forwards requests to the skin controller; when there is none, they still complete, so a delivery
 * waiting on a callback can go on.
 */
#include "game/chapter/CharacterController.h"

void CharacterController::InitData() {
    if (characterSkinController) characterSkinController->LoadAndInitSkin().Forget();
}

// Just one branch uses the callback: it is moved into the skin controller or called here at once.
void CharacterController::UpdateNewSkinProcess(std::function<void()> onUpdateDone) {
    if (characterSkinController)
        characterSkinController->IncreaseSkinProgress(std::move(onUpdateDone));
    else if (onUpdateDone)
        onUpdateDone();
}

void CharacterController::ShowThankYouAnim(std::function<void()> onUpdateDone) {
    if (characterSkinController)
        characterSkinController->ShowThankYouAnim(std::move(onUpdateDone));
    else if (onUpdateDone)
        onUpdateDone();
}

engine::Task<void> CharacterController::SetPoseAnim() {
    if (characterSkinController) co_await characterSkinController->ShowPoseAnim();
}
