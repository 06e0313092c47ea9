#pragma once
// The magnet's visual: its icon drops over the board, swings while the pull runs and shrinks away. Holds
// BoostController::usingMagnet for its whole run (about 1.4 s). A level-scene object, inactive between uses.
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "engine/task/Task.h"
#include "engine/tween/Tween.h"

class MagnetVFX final : public engine::Component {
  public:
    engine::Ref<engine::Transform> icon;
    engine::Ref<engine::GameObject> vfx;  // the pull effect
    engine::Vector3 oldIconPos;

    engine::Task<void> ShowVFX();

  protected:
    void Start() override;

  private:
    engine::Tween swing;  // the icon's own idle animation
};
