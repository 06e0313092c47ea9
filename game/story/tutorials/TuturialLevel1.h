#pragma once
// Tapping three alike, at the first level: the first three objects of the first goal type hang raised in a
// clear window of the darkening; once all three are tapped the goal row is lifted with a word on the
// goals, and Continue starts the countdown. Runs at every attempt at the level; the object stays, idle,
// until the level scene ends.
#include <vector>

#include "engine/scene/Ref.h"
#include "engine/task/Task.h"
#include "game/story/TutorialController.h"

namespace engine {
class Canvas;
class CanvasGroup;
}  // namespace engine
class MatchObject;
class TutorialWindowMask;

class TuturialLevel1 final : public TutorialController {
  public:
    static constexpr const char* kName = "Tutorial_Level_1";
    static inline engine::Ref<TuturialLevel1> Instance;

    engine::Ref<engine::CanvasGroup> msk_Highlight_3Object;
    engine::Ref<engine::CanvasGroup> msk_Highlight_target;
    engine::Ref<TutorialWindowMask> window;  // the darkening of msk_Highlight_3Object
    // From the level build: the first three of every goal type, in spawn order; the first three are raised.
    std::vector<engine::Ref<MatchObject>> matchObjectsHighlight;

    engine::Task<void> RunTut_Tap3Object();
    // After every tap that sends an object into the bar.
    void ClickObject();
    void ContinueClick();

  protected:
    void Awake() override;
    void Start() override;
    void Update() override;

  private:
    void ShowGoals();
    bool raised = false;  // the three hang in their window
    bool goalsShown = false;
    engine::Ref<engine::Canvas> goalCanvas;
};
