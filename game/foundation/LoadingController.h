#pragma once
// The start-up sequence behind the loading screen's three-second fill: remote configuration, consent, the
// start-up data, the store and advert services, the language, then the home scene "Menu". Lives on the
// loading screen, which stays over the first home scene until that scene destroys it; the first controller
// made is the instance, a later one stays alive beside it unused.
#include <functional>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/task/Task.h"

namespace engine {
class CanvasGroup;
class RectTransform;
}  // namespace engine

class LoadingController : public engine::Component {
  public:
    static inline engine::Ref<LoadingController> instance;

    // The consent, store and advert controllers sit above the foundation; the app hooks them here. Any
    // left empty is skipped (consent then counts as done).
    struct Steps {
        std::function<void(std::function<void(const std::string&)> onDone)> gatherConsent;
        std::function<void()> initIap;
        std::function<void()> initIronSource;
    };
    static inline Steps steps;

    static constexpr float fillSeconds = 3.0f;
    // Waits for consent and for the language end after this much unscaled time; the sequence goes on.
    static constexpr double waitLimitSeconds = 10.0;

    engine::Ref<engine::RectTransform> loadingFill;  // its horizontal scale runs to 1
    engine::Ref<engine::CanvasGroup> loadingCanvas;

    engine::Task<void> Initialize();
    engine::Task<void> FillLoading();
    // Destroys the loading screen; the home scene's call when it opens after start-up.
    void HideLoadingScene();
    // The sequence has started the load of "Menu".
    bool IsMenuRequested() const { return menuRequested; }

  protected:
    void Awake() override;
    void Start() override;

  private:
    engine::Task<void> initializeFlow;
    bool menuRequested = false;
};
