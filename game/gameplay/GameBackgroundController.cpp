/*
 * Loads the backdrop for a background type asynchronously and holds the instance until the
 * controller is destroyed.
 */
#include "game/gameplay/GameBackgroundController.h"

#include <string>

#include "game/foundation/AddressablesManager.h"

std::string GameBackgroundController::BackgroundAddress(BGType type) {
    return "Assets/ZorvResources/Background/" + std::string(BGTypeName(type)) + ".prefab";
}

void GameBackgroundController::Awake() {
    if (!instance) instance = this;
}

engine::Task<void> GameBackgroundController::InitBg(BGType bGType) {
    engine::Ref<GameBackgroundController> self(this);
    engine::Ref<engine::GameObject> made =
        co_await AddressablesManager::InstantiateGameObject(BackgroundAddress(bGType));
    // The controller may be destroyed during the wait; its OnDestroy has then already run, so the
    // late instance has to be released here.
    if (!self) {
        AddressablesManager::ReleaseInstance(made);
        co_return;
    }
    bg = made;
}

void GameBackgroundController::OnDestroy() {
    AddressablesManager::ReleaseInstance(bg);
}
