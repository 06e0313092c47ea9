#pragma once
// A place fly items land on (a counter, the Play button): each landing plays its particle effect and bumps
// its scale up and back. A component on the destination's object, set up in the scene.
#include <string>

#include "engine/math/Vector2.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Text.h"

class DestinationOfFlyObject : public engine::Component {
  public:
    engine::Ref<engine::ParticleSystem> hitParticle;  // optional
    float scale = 1.2f;                               // what the bump grows to
    float duration = 0.35f;                           // seconds of each half of the bump
    engine::Ref<engine::Text> txtText;                // optional label
    engine::Ref<engine::Transform> targetScale;       // what bumps; the destination itself when empty
    engine::Vector2 originScale{1, 1};                // x and y scale to return to

    // The landing reaction: the particle, then up to `scale` with a back-in ease and back to the origin's
    // x and y (and z 0) with a back-out ease. A landing during a bump restarts it from the current scale.
    void Explosion();
    // Shows the label, activating it first when it is inactive.
    void SetText(const std::string& text);

  protected:
    void Start() override;
    void RemapReferences(const engine::CloneMap& map) override;
};
