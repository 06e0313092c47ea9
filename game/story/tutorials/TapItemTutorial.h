#pragma once
// The shape the two special-item tutorials share: every other object is blocked, the item is posed high
// above the board in a clear window of the darkening, becomes tappable a second later, and its tap starts
// the countdown. Runs at every attempt at its level. An item gone before its tap (a rocket, the level
// leaving) ends the tutorial the same way, so the level never waits for a tap that cannot come.
#include "engine/math/Vector3.h"
#include "engine/scene/Ref.h"
#include "engine/task/Task.h"
#include "game/story/TutorialController.h"

namespace engine {
class CanvasGroup;
class Text;
}  // namespace engine
class MatchObject;
class TutorialWindowMask;

class TapItemTutorial : public TutorialController {
  public:
    struct Kind {
        const char* textKey;   // in the table "Zorv"
        engine::Vector3 pose;  // world position
        engine::Vector3 turn;  // Euler angles, degrees
        bool lowersItemOnTap;  // the airplane comes down to y 3 to fly from there
    };

    engine::Ref<engine::CanvasGroup> msk_Highlight_Object;
    engine::Ref<engine::Text> txtDescription;
    engine::Ref<MatchObject> targetObject;  // set from the level build's pick
    engine::Ref<engine::CanvasGroup> mask;  // the darkening around the item's window
    engine::Ref<TutorialWindowMask> window;

    engine::Task<void> RunTut_TapObject();
    engine::Task<void> ClickObject();

  protected:
    explicit TapItemTutorial(Kind kind) : kind(kind) {}
    void Start() override;
    void Update() override;

  private:
    engine::Task<void> End();
    Kind kind;
    bool running = false;
    bool ended = false;
};
