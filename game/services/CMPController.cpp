/*
 * Runs the consent step as a chain: update the consent information, stop if adverts may already be
 * requested, otherwise show the form from the main thread. The completion callback is moved from
 * one stage to the next, so a single stage owns it at a time and each path ends by calling it
 * once.
 */
#include "game/services/CMPController.h"

#include "engine/scene/SceneManager.h"
#include "engine/task/Tasks.h"
#include "platform/services/Services.h"

void CMPController::Awake() {
    if (!instance) {
        instance = this;
        engine::DontDestroyOnLoad(GetGameObject());
    } else if (instance.Get() != this) {
        engine::Destroy(GetGameObject());
    }
}

void CMPController::GatherConsent(std::function<void(const std::string&)> onComplete) {
    platform::Services* services = platform::Services::Current();
    if (!services) {
        onComplete("No consent service");
        return;
    }
    services->GetConsent().RequestInfoUpdate(
        false, [onComplete = std::move(onComplete)](std::optional<platform::ConsentError> error) mutable {
            if (error) return onComplete(error->message);
            platform::Services* s = platform::Services::Current();
            // Services that vanished during the update end the step with an empty message, the
            // same result as consent already settled.
            if (!s || s->GetConsent().CanRequestAds()) return onComplete("");
            // The form is UI: it goes up from the main thread, whatever thread the update answered on.
            engine::MainThread::Post([onComplete = std::move(onComplete)]() mutable {
                platform::Services* main = platform::Services::Current();
                if (!main) return onComplete("No consent service");
                main->GetConsent().LoadAndShowFormIfRequired(
                    [onComplete = std::move(onComplete)](std::optional<platform::ConsentError> formError) {
                        // Closing the form without an error also gives an empty message; the
                        // callback is not told whether adverts may be requested.
                        onComplete(formError ? formError->message : "");
                    });
            });
        });
}
