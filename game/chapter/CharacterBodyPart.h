#pragma once
// A part of a chapter scene's character that sparkles on a cue of its animation's events. A component of
// the chapter scene.
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

class CharacterBodyPart : public engine::Component {
  public:
    engine::Ref<engine::ParticleSystem> vfxBlink;  // its first child's effect when the scene sets none

    void PlayVfxBlink();

  protected:
    void Awake() override;
};
