#pragma once
// The bomb's visible model, and each rocket copied from it: its explosion, its renderers and its trail.
// A component on the bomb's model object (the template's "body"); the copies are children of the bomb.
#include <vector>

#include "engine/render/MeshRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

class RocketModelItem final : public engine::Component {
  public:
    engine::Ref<engine::GameObject> fxExplosion;
    std::vector<engine::Ref<engine::MeshRenderer>> meshRenderers;
    engine::Ref<engine::GameObject> trailHolder;

    // Hides the trail and the renderers and plays the explosion; returns at once.
    void PlayFxExposion();
    void SetLoopAnim();
    // The model has no animation of its own; kept for the level-start bomb, which calls it.
    void ActiveAnimation() {}

  protected:
    void Awake() override;
};
