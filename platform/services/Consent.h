#pragma once
// The consent-management service: whether the player's consent for personalised adverts is current, the
// consent form, the stored choice and the privacy options. One instance per run, owned by the runtime.
// The information update answers from a worker thread; the forms answer on the main thread.
#include <functional>
#include <optional>
#include <string>

namespace platform {

struct ConsentError {
    int code = 0;
    std::string message;
};

using ConsentDone = std::function<void(std::optional<ConsentError> error)>;

enum class PrivacyOptionsStatus { Unknown, Required, NotRequired };
enum class ConsentChoice { None, Granted, Denied };

class Consent {
  public:
    virtual ~Consent() = default;

    // Answers once, on a worker thread, unless the service never answers.
    virtual void RequestInfoUpdate(bool underAgeOfConsent, ConsentDone done) = 0;
    // Safe from any thread.
    virtual bool CanRequestAds() const = 0;
    // Shows the consent form when the last update said one is required and no choice is stored; done follows
    // its dismissal, or comes at once when no form is needed.
    virtual void LoadAndShowFormIfRequired(ConsentDone done) = 0;
    // Unknown until an information update has answered.
    virtual PrivacyOptionsStatus GetPrivacyOptionsStatus() const = 0;
    virtual void ShowPrivacyOptionsForm(ConsentDone done) = 0;
    virtual ConsentChoice StoredChoice() const = 0;
};

}  // namespace platform
