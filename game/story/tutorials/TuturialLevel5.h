#pragma once
// The undo, at level 5: shown once the first object has entered the bar; it pauses the level rather
// than holding the countdown, which is already running.
#include "engine/scene/Ref.h"
#include "game/foundation/TutorialData.h"
#include "game/story/tutorials/BoostButtonTutorial.h"
#include "game/story/tutorials/TutorialInstance.h"

class TuturialLevel5 final : public BoostButtonTutorial {
  public:
    static constexpr const char* kName = "Tutorial_Level_5";
    static inline engine::Ref<TuturialLevel5> Instance;

    TuturialLevel5() : BoostButtonTutorial({1, &TutorialData::IsFinishTutLevel5, false, true}) {}

  protected:
    void Awake() override { ClaimTutorialInstance(Instance, *this); }
};
