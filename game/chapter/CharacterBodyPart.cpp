/*
 * Resolves its effect once at wake-up, so playing it later needs no search and does nothing when
 * none was found.
 */
#include "game/chapter/CharacterBodyPart.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

void CharacterBodyPart::Awake() {
    if (vfxBlink || GetTransform().GetChildCount() == 0) return;
    vfxBlink = GetTransform().GetChild(0).GetGameObject().GetComponent<engine::ParticleSystem>();
}

void CharacterBodyPart::PlayVfxBlink() {
    if (engine::ParticleSystem* vfx = vfxBlink.Get()) vfx->Play();
}
