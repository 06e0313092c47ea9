#pragma once
// Starts the short visuals of the magnet and the fan, which also hold the boosters' running flags. A
// manager of the level scene, reached through Instance().
#include "engine/scene/Ref.h"
#include "game/foundation/Singleton.h"
#include "game/level_screens/FanVfxAnimation.h"
#include "game/level_screens/MagnetVFX.h"

class BoostVfxManager final : public Singleton<BoostVfxManager> {
  public:
    engine::Ref<FanVfxAnimation> fanVfx;
    engine::Ref<MagnetVFX> magnetVfx;

    void ShowMagnetVfx();
    void ShowFanVfx();
};
