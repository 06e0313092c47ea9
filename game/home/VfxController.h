#pragma once
// Replays the home scene's one shared effect at a point (a story item landing on its target). One per home
// scene; the first made is the instance.
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class ParticleSystem;
}

enum class VfxType { EX = 0 };

class VfxController final : public engine::Component {
  public:
    static inline engine::Ref<VfxController> instance;

    engine::Ref<engine::ParticleSystem> vfxEx;

    // Restarts the effect at world position pos with its old particles cleared; an unknown type or a
    // missing effect does nothing.
    void PlayVfx(VfxType vfxType, engine::Vector3 pos);

  protected:
    void Awake() override;
};
