#pragma once
// The level-start boosters: once the level is built and the splash has gone, the bomb chosen before the
// level flies in and fires six rockets at filler objects, then the mega clock drops in and adds 30 s; each
// also fires while its timed free use runs. One per level scene, reached through `instance`; it offers
// its sequence to play through LevelHudLink while enabled.
#include <functional>

#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/task/Task.h"
#include "game/foundation/BoostType.h"

class MegaBoostController final : public engine::Component {
  public:
    static inline engine::Ref<MegaBoostController> instance;

    static constexpr const char* BombAddress = "Assets/ZorvResources/SpecialItem/Object/bomb.prefab";
    static constexpr const char* ClockAddress = "Assets/ZorvResources/SpecialItem/Object/clock.prefab";
    static constexpr int BombRockets = 6;
    static constexpr int MegaClockSeconds = 30;

    engine::Ref<engine::SpriteRenderer> mask;  // the veil over the board while a booster plays
    int freeTimeBomb = 0;
    int freeTimeMegaClock = 0;

    // Plays the chosen boosters one after the other, then runs done (may be empty). Input is blocked while
    // a chosen booster plays and always given back, also when a template fails to load.
    engine::Task<void> CheckUsingMegaBoost(std::function<void()> done);
    engine::Task<void> ActiveBomb();
    engine::Task<void> ActiveMegaClock();

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    static engine::Task<void> PlayLevelStart(std::function<void()> done);
    // The first use is free, timed free use costs nothing, else one is taken.
    void Charge(BoostType type, int freeSeconds);
    void FadeMask(float alpha, float duration);
};
