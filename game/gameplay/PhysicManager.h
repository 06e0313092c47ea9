#pragma once
// The rigid-body settings every board object takes: while it hangs over the board without gravity, and once
// its physics starts. Scene values on one object of the level scene; without one the defaults below apply.
#include "game/foundation/Singleton.h"

class PhysicManager : public Singleton<PhysicManager> {
  public:
    float objInitMass = 1.0f;    // kilograms
    float objInitDrag = 0.0f;    // per second
    float objFinishMass = 1.0f;  // kilograms
    float objFinishDrag = 0.5f;  // per second: a pile settles quickly without floating
};
