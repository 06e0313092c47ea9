#pragma once
// The clock item, at level index 17: tap it for more time. Posed face up over the middle of the board,
// above the caption, as this game's camera looks straight down on it.
#include "engine/scene/Ref.h"
#include "game/story/tutorials/TapItemTutorial.h"
#include "game/story/tutorials/TutorialInstance.h"

class TuturialLevel18 final : public TapItemTutorial {
  public:
    static constexpr const char* kName = "Tutorial_Level_18";
    static inline engine::Ref<TuturialLevel18> Instance;

    TuturialLevel18()
        : TapItemTutorial({"collect_clock_tut", {-0.34f, 10.67f, 0.6f}, {0, 0, 70.976f}, false}) {}

  protected:
    void Awake() override { ClaimTutorialInstance(Instance, *this); }
};
