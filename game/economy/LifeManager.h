#pragma once
// The lives service: the count, limitless time, and the spend and add rules the level flows use. Reached
// through Instance; kept across scene loads by its builder. The regeneration over time and the limitless
// countdown come with the lives screens. Main thread only.
#include <cstdint>

#include "engine/events/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

class LifeManager : public engine::Component {
  public:
    static inline engine::Ref<LifeManager> Instance;
    static constexpr const char* CURRENT_ENERGY = "CurrentEnergy";

    int currentEnergy = -1;                   // loaded from "CurrentEnergy" when created
    float currentLimitlessEnergyTime = 0;     // seconds; above 0 while limitless lives run
    std::int64_t lastEnergyIncreaseTime = 0;  // epoch seconds of the regeneration clock

    engine::Event<int> OnEnergyIncreased;  // the new count
    engine::Event<int> OnEnergyDecreased;
    engine::Event<int> OnEnergyChanged;

    // Spends lives: nothing while limitless time runs (true), nothing with too few (false).
    bool DecreaseEnergy(int amount);
    // Adds (or with a negative amount removes) lives, capped at Configs::maxLife.
    void AddEnergy(int amount);
    // "LastEnergyDecreaseTime", "CurrentEnergy", "LastEnergyIncreaseTime", in this order.
    void SaveEnergyData();

  protected:
    void Awake() override;

  private:
    void RestartRegeneration();
};
