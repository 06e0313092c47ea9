/*
 * Runs the same boost-button flow as level 7, with 3 instead of 2 as the first argument and its
 * own finish flag.
 */
#pragma once
// The freeze, at level 9.
#include "engine/scene/Ref.h"
#include "game/foundation/TutorialData.h"
#include "game/story/tutorials/BoostButtonTutorial.h"
#include "game/story/tutorials/TutorialInstance.h"

class TuturialLevel9 final : public BoostButtonTutorial {
  public:
    static constexpr const char* kName = "Tutorial_Level_9";
    static inline engine::Ref<TuturialLevel9> Instance;

    TuturialLevel9() : BoostButtonTutorial({3, &TutorialData::IsFinishTutLevel9, false, false}) {}

  protected:
    // The base class's Awake is not called from here.
    void Awake() override { ClaimTutorialInstance(Instance, *this); }
};
