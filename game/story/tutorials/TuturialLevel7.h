/*
 * Sets up the shared boost-button flow with this level's own finish flag, and on Awake passes
 * itself and Instance to ClaimTutorialInstance.
 */
#pragma once
// The fan, at level 7.
#include "engine/scene/Ref.h"
#include "game/foundation/TutorialData.h"
#include "game/story/tutorials/BoostButtonTutorial.h"
#include "game/story/tutorials/TutorialInstance.h"

class TuturialLevel7 final : public BoostButtonTutorial {
  public:
    static constexpr const char* kName = "Tutorial_Level_7";
    // One object across every including file, because it is inline.
    static inline engine::Ref<TuturialLevel7> Instance;

    TuturialLevel7() : BoostButtonTutorial({2, &TutorialData::IsFinishTutLevel7, false, false}) {}

  protected:
    void Awake() override { ClaimTutorialInstance(Instance, *this); }
};
