#pragma once
// The scene-change splash: a full-screen background, the logo and a loading label, with the show animation
// that covers the screen before a scene change and the hide animation that uncovers the arriving scene.
// Lives under the overlay (ZorvManager) for the whole run; active only while a change is under way.
#include <cstdint>
#include <functional>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/task/Task.h"

namespace engine {
class CanvasGroup;
class RectTransform;
class UiImage;
}  // namespace engine

class ChangeSceneSplash : public engine::Component {
  public:
    engine::Ref<engine::UiImage> imgBG;
    engine::Ref<engine::RectTransform> logo;  // carries the logo's image; its children fade with it
    engine::Ref<engine::CanvasGroup> txtLoading;

    // Covers the screen (0.75 s), then runs action when set.
    engine::Task<void> Show(std::function<void()> action);
    // Started, not awaited: after 1000 ms fades out, runs action as the logo vanishes (about 1.25 s after
    // the call) and deactivates the splash once the background is gone (about 1.85 s).
    void Hide(std::function<void()> action);
    // Shows the splash as a finished show leaves it, at once: for a first scene entered without a change.
    void Cover();

  private:
    void FirstActivation();
    engine::Task<void> HideRoutine(std::function<void()> action, std::uint64_t generation);
    void KillTweens();
    float LogoAlpha() const;
    void SetLogoAlpha(float alpha);

    std::uint64_t generation = 0;  // a show makes a pending hide give up
    bool firstActivation = true;
};
