/*
 * Fills the texture sheets of a merge effect with one object type's piece sprites and restarts the
 * effect from its root particle system.
 */
#include "game/gameplay/VfxMatchObject.h"

#include "engine/scene/GameObject.h"
#include "game/gameplay/FxM3Destroy.h"

using namespace engine;

void VfxMatchObject::Init(const FxM3Destroy& data) {
    if (!m_particleSystem) m_particleSystem = GetComponent<ParticleSystem>();
    // Middle and small sprites are appended, so both sheets are emptied first; otherwise a reused
    // instance would mix in the previous type's pieces. The head is a single sprite that
    // overwrites entry 0.
    if (midParticleSystem) midParticleSystem->GetTextureSheet().Clear();
    if (smallParticleSystem) smallParticleSystem->GetTextureSheet().Clear();
    if (headParticleSystem && data.head) headParticleSystem->GetTextureSheet().SetSprite(0, data.head);
    if (midParticleSystem)
        for (const auto& sprite : data.middles) midParticleSystem->GetTextureSheet().AddSprite(sprite);
    if (smallParticleSystem)
        for (const auto& sprite : data.smalls) smallParticleSystem->GetTextureSheet().AddSprite(sprite);
    IsInitialized = true;
}

void VfxMatchObject::Play() {
    ParticleSystem* root = m_particleSystem ? m_particleSystem.Get() : GetComponent<ParticleSystem>();
    if (!root) return;
    root->Stop(true, ParticleStopBehavior::StopEmittingAndClear);
    root->Play(true);
}

void VfxMatchObject::RemapReferences(const CloneMap& map) {
    map.Remap(m_particleSystem);
    map.Remap(headParticleSystem);
    map.Remap(midParticleSystem);
    map.Remap(smallParticleSystem);
}
