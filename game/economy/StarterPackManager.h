#pragma once
// The starter pack: a one-time offer that starts once a whole day has passed since the first start, runs
// total_time seconds on the device's local clock whether the app is open or not, and is over for good when
// that time is up or the pack is bought. Loads the offer (the remote "starter_pack" once the remote
// configuration is in, else the shipped file) and keeps its clock. One instance for the run; a later copy
// removes its object. Main thread only.
#include <cstdint>

#include "engine/scene/Ref.h"
#include "engine/task/Task.h"
#include "game/economy/OfferData.h"
#include "game/foundation/DynamicLoading.h"

class StarterPackManager : public DynamicLoading {
  public:
    static inline engine::Ref<StarterPackManager> instance;
    static constexpr const char* kAddress = "Assets/ZorvResources/Shop/starter_pack.json";
    static constexpr const char* FirstActiveKey = "FIRST_ACTIVE";
    static constexpr const char* StartTimeKey = "STARTER_PACK_TIME";

    StarterPackData starterPackData;  // empty until loaded
    std::int64_t timeActive = 0;      // epoch seconds of the offer's start
    int timeRemain = 0;               // seconds left, counted down once per second
    bool isShowStarterPack = false;   // the offer has started in this run

    engine::Task<void> InitStarterPack();
    // Fixes timeActive from the saved start; a start in the future becomes now.
    void SetupTimer();
    // Started in this run and not over.
    static bool IsOfferRunning();
    // Ends the offer for good and credits every reward of the pack at once.
    static void GrantPack(const StarterPackData& pack);

  protected:
    void Awake() override;

  private:
    engine::Task<void> CountDown();
};
