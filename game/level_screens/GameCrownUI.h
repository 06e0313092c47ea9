#pragma once
// The HUD's crown counter: pops and shows the crowns collected in the level. A component of the HUD.
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Text.h"

class GameCrownUI final : public engine::Component {
  public:
    engine::Ref<engine::Transform> component;
    engine::Ref<engine::ParticleSystem> vfxExplosion;
    engine::Ref<engine::Text> txtCrownCount;

    void PlayAnimation(int value);
};
