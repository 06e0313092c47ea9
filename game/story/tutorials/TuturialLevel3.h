#pragma once
// The magnet, at level 3: the first tutorial of a booster, shown at once with a pointing hand.
#include "engine/scene/Ref.h"
#include "game/foundation/TutorialData.h"
#include "game/story/tutorials/BoostButtonTutorial.h"
#include "game/story/tutorials/TutorialInstance.h"

class TuturialLevel3 final : public BoostButtonTutorial {
  public:
    static constexpr const char* kName = "Tutorial_Level_3";
    static inline engine::Ref<TuturialLevel3> Instance;

    TuturialLevel3() : BoostButtonTutorial({0, &TutorialData::IsFinishTutLevel3, true, false}) {}

  protected:
    void Awake() override { ClaimTutorialInstance(Instance, *this); }
};
