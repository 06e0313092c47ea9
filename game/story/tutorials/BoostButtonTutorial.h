#pragma once
// The shape the four in-level booster tutorials share: lift one booster button above the darkening with
// its description, wait for a booster use, then write the tutorial's done flag and let the level go on.
// The kinds differ in small ways (see Kind). Subclasses name the button and flag; the object lives from
// the level build to its release in HideTut, or with the level scene.
#include "engine/scene/Ref.h"
#include "engine/task/Task.h"
#include "game/foundation/PrefProperty.h"
#include "game/story/TutorialController.h"

namespace engine {
class Canvas;
class CanvasGroup;
class RectTransform;
class Text;
}  // namespace engine
class BoostButton;
class CanvasModify;

class BoostButtonTutorial : public TutorialController {
  public:
    struct Kind {
        int buttonIndex;  // in BoostController::boostButtons: 0 magnet, 1 undo, 2 fan, 3 freeze
        PrefFlag* done;
        bool showsAtOnce;  // no 300 ms wait; the text after the fade-in; darkens its mask; shows its hand
        bool pausesLevel;  // holds the level by its pause instead of the countdown
    };

    engine::Ref<engine::CanvasGroup> highlight;  // "highlight_magnet", "highlight_undo", ...
    engine::Ref<engine::Text> txtDescription;
    engine::Ref<CanvasModify> cv;           // the lift on the button, once made
    engine::Ref<engine::CanvasGroup> mask;  // a darkening faded in as a whole; only the one shown at once
    engine::Ref<engine::RectTransform> hand;
    bool isHideTutClicked = false;

    engine::Task<void> ShowTut();
    // Once; a level-pausing tutorial ignores it until its lift is made.
    engine::Task<void> HideTut();

  protected:
    explicit BoostButtonTutorial(Kind kind) : kind(kind) {}
    void Start() override;

  private:
    BoostButton* Button() const;
    Kind kind;
    bool isShown = false;  // a second ShowTut while shown changes nothing
};
