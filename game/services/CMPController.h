#pragma once
// The consent step before adverts start: asks the consent service whether the player's consent is current
// and shows its form where one is required. Lives on an object kept across scene loads; the first instance
// keeps `instance` and a later copy removes its own object. Main thread only.
#include <functional>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

class CMPController : public engine::Component {
  public:
    static inline engine::Ref<CMPController> instance;

    // Runs onComplete exactly once: with the error's message, or "" when the step ended without one. It
    // may run on the service's worker thread; the form itself is always shown from the main thread. When
    // the service never answers, onComplete never runs.
    static void GatherConsent(std::function<void(const std::string&)> onComplete);

  protected:
    void Awake() override;
};
