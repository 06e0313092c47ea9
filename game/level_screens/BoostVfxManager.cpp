/*
 * Activates a visual's object before starting its coroutine, which nobody awaits; an unset visual
 * is skipped.
 */
#include "game/level_screens/BoostVfxManager.h"

void BoostVfxManager::ShowMagnetVfx() {
    if (MagnetVFX* v = magnetVfx.Get()) {
        v->GetGameObject().SetActive(true);
        v->ShowVFX().Forget();
    }
}

void BoostVfxManager::ShowFanVfx() {
    if (FanVfxAnimation* v = fanVfx.Get()) {
        v->GetGameObject().SetActive(true);
        v->ShowFanVfx().Forget();
    }
}
