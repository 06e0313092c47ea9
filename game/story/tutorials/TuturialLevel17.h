#pragma once
// The airplane item, at level index 7 (its name and flag say 17): tap it to launch its rockets.
#include "engine/scene/Ref.h"
#include "game/story/tutorials/TapItemTutorial.h"
#include "game/story/tutorials/TutorialInstance.h"

class TuturialLevel17 final : public TapItemTutorial {
  public:
    static constexpr const char* kName = "Tutorial_Level_17";
    static inline engine::Ref<TuturialLevel17> Instance;

    TuturialLevel17()
        : TapItemTutorial({"collect_airplane_tut", {1.64f, 14.1f, -2.14f}, {-2.9f, -42.8f, -4.3f}, true}) {}

  protected:
    void Awake() override { ClaimTutorialInstance(Instance, *this); }
};
