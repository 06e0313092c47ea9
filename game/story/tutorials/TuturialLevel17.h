#pragma once
// The airplane item, at level index 7 (its name and flag say 17): tap it to launch its rockets. Posed high
// over the middle of the board, above the caption, where this game's camera sees it whole.
#include "engine/scene/Ref.h"
#include "game/story/tutorials/TapItemTutorial.h"
#include "game/story/tutorials/TutorialInstance.h"

class TuturialLevel17 final : public TapItemTutorial {
  public:
    static constexpr const char* kName = "Tutorial_Level_17";
    static inline engine::Ref<TuturialLevel17> Instance;

    TuturialLevel17()
        : TapItemTutorial({"collect_airplane_tut", {0.3f, 14.1f, 0.4f}, {-2.9f, -42.8f, -4.3f}, true}) {}

  protected:
    void Awake() override { ClaimTutorialInstance(Instance, *this); }
};
