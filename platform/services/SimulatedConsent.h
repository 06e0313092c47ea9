#pragma once
// The desktop consent service: the update's outcome and delay come from the settings, the form is a modal
// with two buttons, and the choice is kept in consent.json in the data folder. Owned by the runtime; the
// presenter must outlive it.
#include <filesystem>
#include <mutex>

#include "platform/services/Consent.h"
#include "platform/services/ModalPresenter.h"
#include "platform/services/ServiceSettings.h"
#include "platform/services/ServiceWorker.h"

namespace platform {

class SimulatedConsent final : public Consent {
  public:
    SimulatedConsent(const ConsentSettings& settings, std::filesystem::path dataFolder,
                     ModalPresenter& presenter);

    void RequestInfoUpdate(bool underAgeOfConsent, ConsentDone done) override;
    bool CanRequestAds() const override;
    void LoadAndShowFormIfRequired(ConsentDone done) override;
    PrivacyOptionsStatus GetPrivacyOptionsStatus() const override;
    void ShowPrivacyOptionsForm(ConsentDone done) override;
    ConsentChoice StoredChoice() const override;

  private:
    void StoreChoice(ConsentChoice choice);

    ConsentSettings settings;
    std::filesystem::path file;
    ModalPresenter& presenter;
    mutable std::mutex mutex;  // the update answers on the worker thread
    bool updated = false;
    ConsentChoice choice = ConsentChoice::None;
    ServiceWorker worker;  // last: joined first
};

}  // namespace platform
