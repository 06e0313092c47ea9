#pragma once
// The booster table in use for the run: the remote one that start-up accepted, else the built-in table.
// One instance for the whole run, on an object of the loading scene kept across scene loads, reached through
// the manager base.
#include "engine/events/EventHandle.h"
#include "game/foundation/BoostData.h"
#include "game/foundation/BoostType.h"
#include "game/foundation/Singleton.h"

class BoostManager : public Singleton<BoostManager> {
  public:
    BoostData boostLocalData = BuiltInTable();
    BoostData boostData = boostLocalData;

    // Takes DataController's remote table when it has one, else the built-in table.
    void InitData();
    // The first entry named after the type, searching the in-level list first; null when none is.
    const BoostInfo* GetBoost(BoostType type) const;

    static BoostData BuiltInTable();

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    engine::EventHandle boostDataReady;
};
