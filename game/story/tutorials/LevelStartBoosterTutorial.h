#pragma once
// The shape the two pre-level tutorials share: on the home screen's pre-level popup, one level-start
// booster tile stands lifted above the darkening with its description. Toggling a tile or closing the popup
// only hides it (the next opening at the same level shows it again); Play with a life to spend ends it.
// Loaded by the home flow at its level; lives on the home screen until Play, or with the home scene.
#include "engine/scene/Ref.h"
#include "engine/task/Task.h"
#include "game/story/TutorialController.h"

namespace engine {
class CanvasGroup;
class Text;
}  // namespace engine
class CanvasModify;

class LevelStartBoosterTutorial : public TutorialController {
  public:
    engine::Ref<engine::CanvasGroup> highlight;  // "highlight_bomb", "highlight_clock"
    engine::Ref<engine::Text> txtDescription;
    engine::Ref<CanvasModify> cv;  // the lift on the tile, while it stands
    bool isHideTutClicked = false;

    engine::Task<void> ShowTut();
    void HideTutTemp();
    engine::Task<void> HideTut();

  protected:
    // tileIndex: 0 the bomb, 1 the mega clock, on the popup and in the booster table.
    explicit LevelStartBoosterTutorial(int tileIndex) : tileIndex(tileIndex) {}
    void Start() override;

  private:
    int tileIndex;
};
