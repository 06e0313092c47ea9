#pragma once
// The level-start bomb, on the pre-level popup at level index 5.
#include "engine/scene/Ref.h"
#include "game/story/tutorials/LevelStartBoosterTutorial.h"
#include "game/story/tutorials/TutorialInstance.h"

class TuturialLevel11 final : public LevelStartBoosterTutorial {
  public:
    static constexpr const char* kName = "Tutorial_Level_11";
    static inline engine::Ref<TuturialLevel11> Instance;

    TuturialLevel11() : LevelStartBoosterTutorial(0) {}

  protected:
    void Awake() override { ClaimTutorialInstance(Instance, *this); }
};
