/*
 * Moves one shared particle effect to a point and restarts it from empty, so a call during
 * playback cuts the earlier burst short.
 */
#include "game/home/VfxController.h"

#include "engine/render/ParticleSystem.h"
#include "engine/scene/Transform.h"

void VfxController::Awake() {
    if (!instance) instance = this;
}

void VfxController::PlayVfx(VfxType vfxType, engine::Vector3 pos) {
    if (vfxType != VfxType::EX) return;
    engine::ParticleSystem* effect = vfxEx.Get();
    if (!effect) return;
    effect->GetTransform().SetPosition(pos);
    effect->Stop(true, engine::ParticleStopBehavior::StopEmittingAndClear);
    effect->Play();
}
