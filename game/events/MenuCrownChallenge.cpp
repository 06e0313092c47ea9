#include "game/events/MenuCrownChallenge.h"

#include "game/foundation/ZorvManager.h"

engine::Task<void> MenuCrownChallenge::UpdateCrownProgress() {
    if (ZorvManager* overlay = ZorvManager::Instance.Get()) overlay->HideBlockUI();
    IsCrownUpdateHandled = true;
    co_return;
}
