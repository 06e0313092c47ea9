#pragma once
// The booster table in use for the run: the remote one that start-up accepted, else the built-in table.
// One instance for the whole run, on an object of the loading scene kept across scene loads, reached through
// the manager base.
#include "engine/events/Event.h"
#include "engine/events/EventHandle.h"
#include "game/foundation/BoostData.h"
#include "game/foundation/BoostType.h"
#include "game/foundation/Singleton.h"

class BoostManager : public Singleton<BoostManager> {
  public:
    BoostData boostLocalData = BuiltInTable();
    BoostData boostData = boostLocalData;

    // Raised after every count change; the booster buttons listen while enabled.
    engine::Event<BoostType> OnChangeCount;

    // Takes DataController's remote table when it has one, else the built-in table.
    void InitData();
    // The first entry named after the type, searching the in-level list first; null when none is.
    const BoostInfo* GetBoost(BoostType type) const;
    // The stored count; before the first change, the table's default_number (a level-start entry wins), or
    // 0 without an entry. Reading never stores the default.
    int GetBoostAmount(BoostType type) const;
    // Stores the count plus value (no lower bound) and raises OnChangeCount.
    void AddBoost(BoostType type, int value);
    // The first entry (in-level list first) that unlocks at this 1-based level and was not announced yet;
    // it is marked announced before it is returned.
    const BoostInfo* GetBoostAndActiveAtLevel(int level);

    static BoostData BuiltInTable();

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    engine::EventHandle boostDataReady;
};
