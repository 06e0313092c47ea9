#pragma once
// The timer, at level 2: the HUD's timer stands lifted above the darkening with a word on it, and the
// countdown waits until the player continues. Runs at every attempt at the level; released on continue.
#include "engine/scene/Ref.h"
#include "engine/task/Task.h"
#include "game/story/TutorialController.h"

namespace engine {
class Canvas;
class CanvasGroup;
}  // namespace engine

class TuturialLevel2 final : public TutorialController {
  public:
    static constexpr const char* kName = "Tutorial_Level_2";
    static inline engine::Ref<TuturialLevel2> Instance;

    engine::Ref<engine::CanvasGroup> msk_highlight_timer;
    engine::Ref<engine::CanvasGroup> mask;  // the darkening, faded in as a whole

    void RunTut_Timer();
    engine::Task<void> ContinueClick();

  protected:
    void Awake() override;
    void Start() override;

  private:
    engine::Ref<engine::Canvas> timerCanvas;
    bool continued = false;
};
