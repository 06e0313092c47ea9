#pragma once
// The fan's visual: the fan shows over the board and drifts a little while the pile is blown about. Holds
// BoostController::usingFan for 2 s. A level-scene object, inactive between uses.
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/task/Task.h"

class FanVfxAnimation final : public engine::Component {
  public:
    engine::Ref<engine::GameObject> vfxFan;
    engine::Vector3 oldPos;  // local position, remembered at each run

    engine::Task<void> ShowFanVfx();
};
