#pragma once
// The HUD's timer bar: its fill shrinks from full to nothing over the time left at its last restart, on frame
// time, standing still while the level is paused, frozen or won. A component of the HUD.
#include "engine/math/Vector2.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "engine/task/CancellationTokenSource.h"
#include "engine/task/Task.h"
#include "engine/ui/RectTransform.h"

class FillBar final : public engine::Component {
  public:
    engine::Ref<engine::RectTransform> fill;
    engine::Vector2 oldSize;  // the full size, taken when the bar starts
    engine::Ref<engine::ParticleSystem> vfxExplosion;
    engine::Ref<engine::Transform> clock;

    // Restarts the bar full and shrinks it over duration seconds.
    void UpdateFillSize(float duration);
    engine::Task<void> ChangeFillSizeOverTime(float duration, engine::CancellationToken token);

  protected:
    void Start() override;
    void OnDestroy() override;

  private:
    void EnsureOldSize();
    engine::CancellationTokenSource ieChangeFillSizeOverTime;  // the running shrink; at most one
    bool hasOldSize = false;
};
