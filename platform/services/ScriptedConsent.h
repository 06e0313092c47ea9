#pragma once
// Test double of the consent service: keeps the update's callback until the test answers it, on whatever
// thread the test answers from; an unanswered callback is the "never answers" case.
#include <utility>

#include "platform/services/Consent.h"

namespace platform {

class ScriptedConsent final : public Consent {
  public:
    bool canRequestAds = false;
    bool formRequired = false;
    PrivacyOptionsStatus privacyOptions = PrivacyOptionsStatus::Unknown;
    ConsentChoice choice = ConsentChoice::None;
    int updateRequests = 0;
    int formsShown = 0;
    int privacyFormsShown = 0;

    void RequestInfoUpdate(bool, ConsentDone done) override {
        ++updateRequests;
        pendingUpdate = std::move(done);
    }
    bool CanRequestAds() const override { return canRequestAds; }
    void LoadAndShowFormIfRequired(ConsentDone done) override {
        if (!formRequired) return done(std::nullopt);
        ++formsShown;
        pendingForm = std::move(done);
    }
    PrivacyOptionsStatus GetPrivacyOptionsStatus() const override { return privacyOptions; }
    void ShowPrivacyOptionsForm(ConsentDone done) override {
        ++privacyFormsShown;
        pendingForm = std::move(done);
    }
    ConsentChoice StoredChoice() const override { return choice; }

    bool HasPendingUpdate() const { return static_cast<bool>(pendingUpdate); }
    // Answers the pending update; false when there is none.
    bool AnswerUpdate(std::optional<ConsentError> error = std::nullopt) {
        return Answer(pendingUpdate, error);
    }
    bool DismissForm(std::optional<ConsentError> error = std::nullopt) { return Answer(pendingForm, error); }

  private:
    static bool Answer(ConsentDone& slot, std::optional<ConsentError> error) {
        if (!slot) return false;
        ConsentDone done = std::move(slot);
        slot = nullptr;
        done(std::move(error));
        return true;
    }
    ConsentDone pendingUpdate;
    ConsentDone pendingForm;
};

}  // namespace platform
