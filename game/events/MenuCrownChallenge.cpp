#include "game/events/MenuCrownChallenge.h"

#include "game/foundation/ZorvManager.h"

engine::Task<void> MenuCrownChallenge::UpdateCrownProgress() {
    if (showBoosterUnlock && showBoosterUnlock()) co_return;
    co_await CheckUnlockCrownChallenge();
}

engine::Task<void> MenuCrownChallenge::CheckUnlockCrownChallenge() {
    if (ZorvManager* overlay = ZorvManager::Instance.Get()) overlay->HideBlockUI();
    IsCrownUpdateHandled = true;
    co_return;
}
