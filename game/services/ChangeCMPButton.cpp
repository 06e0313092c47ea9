/*
 * Decides at start whether the privacy-options button stays visible, and subscribes its tap only
 * if it does. The tap opens the consent service's form, and a failure there is only logged.
 */
#include "game/services/ChangeCMPButton.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "platform/services/Services.h"

void ChangeCMPButton::Start() {
    platform::Services* services = platform::Services::Current();
    // Missing services count as not required, so the button hides instead of offering a form that
    // cannot open.
    const bool required = services && services->GetConsent().GetPrivacyOptionsStatus() ==
                                          platform::PrivacyOptionsStatus::Required;
    if (!required) {
        GetGameObject().SetActive(false);
        return;
    }
    if (auto* button = GetComponent<engine::Button>())
        click = button->OnClick().Add([this] { ShowPrivacyOptionsForm(); });
}

void ChangeCMPButton::OnDestroy() {
    // The handler holds a raw pointer to this component, so it is removed before the component
    // goes.
    if (auto* button = GetComponent<engine::Button>()) button->OnClick().Remove(click);
}

void ChangeCMPButton::ShowPrivacyOptionsForm() {
    platform::Services* services = platform::Services::Current();
    if (!services) return;
    engine::Log::Write("Showing privacy options form.");
    services->GetConsent().ShowPrivacyOptionsForm([](std::optional<platform::ConsentError> error) {
        if (error) engine::Log::Write("Error showing privacy options form with error: " + error->message);
    });
}
