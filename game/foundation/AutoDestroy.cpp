#include "game/foundation/AutoDestroy.h"

#include "engine/scene/SceneManager.h"
#include "engine/task/Awaitables.h"

void AutoDestroy::Start() {
    DestroyLater().Forget();
}

engine::Task<> AutoDestroy::DestroyLater() {
    // Ends silently when the object goes first.
    co_await engine::Delay(1000, GetDestroyCancellationToken());
    engine::Destroy(GetGameObject());
}
