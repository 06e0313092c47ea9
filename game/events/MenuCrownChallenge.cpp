#include "game/events/MenuCrownChallenge.h"

#include "game/events/BoosterUnlockCanvas.h"

#include "game/foundation/ZorvManager.h"

engine::Task<void> MenuCrownChallenge::UpdateCrownProgress() {
    if (BoosterUnlockCanvas::ShowForComingLevel()) co_return;
    co_await CheckUnlockCrownChallenge();
}

engine::Task<void> MenuCrownChallenge::CheckUnlockCrownChallenge() {
    if (ZorvManager* overlay = ZorvManager::Instance.Get()) overlay->HideBlockUI();
    IsCrownUpdateHandled = true;
    co_return;
}
