#pragma once
// One pooled merge effect: a root particle system whose three child systems draw an object type's pieces
// from their texture sheets. A component on an instance of the effect template; the pool of the effect
// manager owns the instance, which is free again once its particles end and its object deactivates.
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

struct FxM3Destroy;

class VfxMatchObject : public engine::Component {
  public:
    engine::Ref<engine::ParticleSystem>
        m_particleSystem;  // the system stopped and played; else this object's
    engine::Ref<engine::ParticleSystem> headParticleSystem;
    engine::Ref<engine::ParticleSystem> midParticleSystem;
    engine::Ref<engine::ParticleSystem> smallParticleSystem;
    bool IsInitialized = false;

    // Puts the piece sprites into the three texture sheets; the middle and small sheets hold only these.
    void Init(const FxM3Destroy& data);
    // Stops the root with its children, clearing their particles, then plays it.
    void Play();

  protected:
    void RemapReferences(const engine::CloneMap& map) override;
};
