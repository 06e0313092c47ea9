#pragma once
// The lives service: the count capped at Configs::maxLife, one life back every Configs::lifeRegenInterval
// seconds on the device clock, a catch-up for the time the app was away, and limitless-lives seconds during
// which spending costs nothing. Everything lives in preference keys; every change is announced through the
// events below. One instance for the whole run (the first to wake), kept across scene loads by its
// builder. Main thread only.
#include <cstdint>

#include "engine/events/Event.h"
#include "engine/events/EventHandle.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

class LifeManager : public engine::Component {
  public:
    static inline engine::Ref<LifeManager> Instance;
    static constexpr const char* CURRENT_ENERGY = "CurrentEnergy";

    int currentEnergy = -1;                    // -1 until loaded when the component wakes
    std::int64_t lastEnergyIncreaseTime = 0;   // the regeneration clock, epoch seconds
    std::int64_t elapsedTimeOffline = 0;       // seconds from the saved clock to now, at the last catch-up
    float currentLimitlessEnergyTimeTemp = 0;  // in-memory limitless countdown; 0 when none runs
    std::int64_t lastLimitlessTime = 0;        // the limitless stamp as the last catch-up read it
    bool firstOpenApp = true;

    engine::Event<int> OnEnergyIncreased;        // the new count
    engine::Event<int> OnEnergyDecreased;        // the new count
    engine::Event<int> OnTimeChange;             // seconds since the regeneration clock
    engine::Event<float> OnTimeLimitlessChange;  // limitless seconds left
    engine::Event<> OnAddLimitlessTime;
    engine::Event<> OnEndLimitlessTime;
    engine::Event<> OnEnergyChange;

    // The run's lives service: the existing instance, or a new one on an object kept across scene loads.
    static LifeManager& CreateForRun();

    // Limitless seconds left. Reading it keeps the stored value current, so it writes preferences.
    float currentLimitlessEnergyTime();

    // Adds (or with a negative amount removes) lives, capped at Configs::maxLife.
    void AddEnergy(int amount);
    // Spends lives: nothing while limitless time runs (true), nothing with too few (false).
    bool DecreaseEnergy(int amount);
    // Limitless seconds add up without a cap.
    void AddLimitlessEnergyTime(int seconds);
    // Full lives or limitless time: claims that give a life refuse.
    bool IsMaxLife();
    void FillUpEnergy();
    // "LastEnergyDecreaseTime", "CurrentEnergy", "LastEnergyIncreaseTime", in this order.
    void SaveEnergyData();
    // Counts the lives and limitless seconds of the time since the saved clock; run at start-up and on
    // every focus gain.
    void UpdateEnergyOffline();
    void OnApplicationFocus(bool hasFocus);

  protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void ReadDebugKeys();
    void CountDownLimitless();
    void Regenerate();
    void StoreLimitless(float secondsLeft, std::int64_t now);
    void ReportLives() const;

    engine::EventHandle focusHandle;
};
