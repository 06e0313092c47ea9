#pragma once
// The clock on the board: a tap flies it to the HUD's timer, which gains its seconds. Also the mega clock of
// the level start (30 s). A component on the clock object beside its MatchObject; lives with the level.
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/task/Task.h"

class ItemClock final : public engine::Component {
  public:
    engine::Ref<engine::GameObject> trail;  // shown when it takes off

    static constexpr int BoardClockSeconds = 10;

    // Completes once the seconds are on the countdown and the clock has gone.
    engine::Task<void> Active(int time);
    void ActiveTrail(bool isActive);
};
