#pragma once
// The level-start mega clock, on the pre-level popup at level index 12.
#include "engine/scene/Ref.h"
#include "game/story/tutorials/LevelStartBoosterTutorial.h"
#include "game/story/tutorials/TutorialInstance.h"

class TuturialLevel13 final : public LevelStartBoosterTutorial {
  public:
    static constexpr const char* kName = "Tutorial_Level_13";
    static inline engine::Ref<TuturialLevel13> Instance;

    TuturialLevel13() : LevelStartBoosterTutorial(1) {}

  protected:
    void Awake() override { ClaimTutorialInstance(Instance, *this); }
};
