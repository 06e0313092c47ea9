#pragma once
// The base of every tutorial overlay: the countdown hold, the fades of its highlight groups, the level
// HUD's top and bottom mask and the overlay's own release. A tutorial is an instance loaded by name
// (UiManager::InitTutorial) that releases itself when it ends; a level's tutorial also goes with its scene.
//
// The hold works from the HUD's side: whenever the HUD (re)starts its countdown it asks
// IsHoldingCountdown, and a tutorial that holds it restarts the countdown itself when it ends.
#include <functional>
#include <string>

#include "engine/scene/Component.h"
#include "engine/task/Task.h"

namespace engine {
class CanvasGroup;
}

class TutorialController : public engine::Component {
  public:
    bool isPauseTimeBeforeStart = true;  // while set, this tutorial holds the level countdown
    std::string note;                    // a remark in the template; not read

    // The level HUD's side of a tutorial, set by the live HUD; the home screen has none, so the mask and
    // the countdown restart do nothing there.
    static inline std::function<void(bool)> setMaskTopBottom;
    static inline std::function<void()> startCountdownFromRoot;

    // The first active tutorial of the loaded scenes, or null. O(scene objects).
    static TutorialController* FindFirstActive();
    static bool IsHoldingCountdown();

    // Screen-space-camera overlays face the scene's main camera.
    void StartAplyCanvas();
    // Alpha 0, active, then up to 1 over 0.3 s.
    static void ShowHighlight(engine::CanvasGroup& group);
    // Down to 0 over 0.3 s, then inactive; completes then (at once when the group goes first).
    static engine::Task<void> HideHighlight(engine::CanvasGroup& group);
    static void ShowMaskTopBottom();
    static void HideMaskTopBottom();
    void ResumeRunCountdownTime();
    void DestroyThis();
};
