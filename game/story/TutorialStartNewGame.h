#pragma once
// The very first tutorial: before the first level it darkens the home screen, lifts the road map's Play
// button above the darkening and points a hand at it. Loaded by the home flow whenever the home scene starts
// at level index 0 (no done flag: it returns until the first level is played); released by HideThis.
#include <functional>

#include "engine/scene/Ref.h"
#include "engine/task/Task.h"
#include "game/story/TutorialController.h"

namespace engine {
class CanvasGroup;
class GameObject;
class RectTransform;
}  // namespace engine

class TutorialStartNewGame final : public TutorialController {
  public:
    static constexpr const char* kName = "Tutorial_Start_New_Game";
    static inline engine::Ref<TutorialStartNewGame> instance;
    // The road map's Play button at this moment, or null; set by the home screen, which sits above this.
    static inline std::function<engine::GameObject*()> btnPlay;

    engine::Ref<engine::CanvasGroup> bg;      // the darkening
    engine::Ref<engine::RectTransform> hand;  // hidden until the tutorial runs

    // Completes at once. Each run adds one more lift to the Play button.
    engine::Task<void> RunTut();
    // Fire-and-forget: the lift comes off, the darkening fades, the overlay is released.
    void HideThis();

    static void RegisterPrefab();

  protected:
    void Awake() override;
    void Start() override;

  private:
    engine::Task<void> HideThisAsync();
};
