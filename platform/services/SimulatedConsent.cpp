/*
 * Plays the consent flow from the settings: an information update first, then a form if one is
 * required, then a stored choice. RequestInfoUpdate answers through the worker and sets the
 * updated flag, which the form and the privacy options status depend on. Both forms end in
 * StoreChoice, which changes the choice in memory and on disk. The flag and the choice are shared
 * with the worker thread and guarded by the mutex.
 */
#include "platform/services/SimulatedConsent.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "platform/services/detail/FileIo.h"

namespace platform {

namespace {

const ModalRequest consentForm{
    "Your privacy",
    "We and our partners use data from your device to show you personalised adverts. You can change your "
    "choice at any time in the privacy options.",
    "Consent", "Do not consent"};

const ModalRequest privacyOptionsForm{
    "Privacy options",
    "Choose whether we and our partners may use data from your device to personalise adverts.", "Consent",
    "Do not consent"};

}  // namespace

// A missing file leaves the choice at None without a message; the message is for a file that
// exists but holds something else.
SimulatedConsent::SimulatedConsent(const ConsentSettings& settings, std::filesystem::path dataFolder,
                                   ModalPresenter& presenter)
    : settings(settings), file(std::move(dataFolder) / "consent.json"), presenter(presenter) {
    if (auto text = detail::ReadText(file)) {
        // With exceptions turned off, broken JSON gives a discarded value, which fails the
        // is_object test below.
        auto root = nlohmann::json::parse(*text, nullptr, false);
        // A hand-edited file may hold anything; only the two known texts count.
        const bool readable = root.is_object() && root.contains("choice") && root["choice"].is_string();
        const std::string stored = readable ? root["choice"].get<std::string>() : "";
        if (stored == "granted")
            choice = ConsentChoice::Granted;
        else if (stored == "denied")
            choice = ConsentChoice::Denied;
        else
            engine::Log::Format("Consent: {} holds no readable choice; asking again", file.string());
    }
}

// Each call answers at most once, after the set delay, and on the worker thread. Only the two
// outcomes without an error set updated; after an error or with no answer it keeps its former
// value.
void SimulatedConsent::RequestInfoUpdate(bool underAgeOfConsent, ConsentDone done) {
    engine::Log::Format("Consent: information update requested (under age of consent: {})",
                        underAgeOfConsent);
    switch (settings.outcome) {
        case ConsentOutcome::NeverAnswers:
            // The caller's own time limit is what ends its wait.
            engine::Log::Write("Consent: the simulated service will not answer");
            return;
        case ConsentOutcome::UpdateError:
            worker.Post(settings.answerDelaySeconds,
                        [done = std::move(done), message = settings.updateErrorMessage] {
                            done(ConsentError{2, message});
                        });
            return;
        case ConsentOutcome::Required:
        case ConsentOutcome::NotRequired:
            worker.Post(settings.answerDelaySeconds, [this, done = std::move(done)] {
                {
                    // The lock ends before done runs, so the callback can call CanRequestAds or
                    // the status methods, which take the same mutex.
                    std::lock_guard lock(mutex);
                    updated = true;
                }
                done(std::nullopt);
            });
            return;
    }
}

bool SimulatedConsent::CanRequestAds() const {
    std::lock_guard lock(mutex);
    // A stored choice carries over from an earlier run, as on the phone.
    if (choice != ConsentChoice::None) return true;
    // Without a choice, ads need a finished update that found consent not required. With the
    // outcome Required this stays false until a form is answered; a denial then counts as an
    // answer too.
    return updated && settings.outcome == ConsentOutcome::NotRequired;
}

void SimulatedConsent::LoadAndShowFormIfRequired(ConsentDone done) {
    {
        std::lock_guard lock(mutex);
        // The flag starts false in each run, so a choice stored earlier does not replace the
        // update here, although it is enough for CanRequestAds.
        if (!updated) {
            done(ConsentError{3, "Consent information has not been updated"});
            return;
        }
        if (settings.outcome != ConsentOutcome::Required || choice != ConsentChoice::None) {
            done(std::nullopt);
            return;
        }
    }
    // Asked after the lock is released, because the answer leads to StoreChoice, which locks the
    // same mutex.
    presenter.Ask(consentForm, [this, done = std::move(done)](bool accepted) {
        StoreChoice(accepted ? ConsentChoice::Granted : ConsentChoice::Denied);
        done(std::nullopt);
    });
}

PrivacyOptionsStatus SimulatedConsent::GetPrivacyOptionsStatus() const {
    std::lock_guard lock(mutex);
    if (!updated) return PrivacyOptionsStatus::Unknown;
    return settings.privacyOptionsRequired ? PrivacyOptionsStatus::Required
                                           : PrivacyOptionsStatus::NotRequired;
}

void SimulatedConsent::ShowPrivacyOptionsForm(ConsentDone done) {
    // Covers two cases with one error: options not required, and a status still Unknown because no
    // update has finished.
    if (GetPrivacyOptionsStatus() != PrivacyOptionsStatus::Required) {
        done(ConsentError{4, "Privacy options are not required"});
        return;
    }
    // Unlike the consent form, this one is shown even when a choice exists, and the new answer
    // replaces it.
    presenter.Ask(privacyOptionsForm, [this, done = std::move(done)](bool accepted) {
        StoreChoice(accepted ? ConsentChoice::Granted : ConsentChoice::Denied);
        done(std::nullopt);
    });
}

ConsentChoice SimulatedConsent::StoredChoice() const {
    std::lock_guard lock(mutex);
    return choice;
}

// Both form callbacks call this before done, so the caller finds the new choice in place. The file
// is written outside the lock, from the parameter and not the member.
void SimulatedConsent::StoreChoice(ConsentChoice newChoice) {
    {
        std::lock_guard lock(mutex);
        choice = newChoice;
    }
    nlohmann::json root{{"choice", newChoice == ConsentChoice::Granted ? "granted" : "denied"}};
    detail::WriteTextAtomic(file, root.dump());
    engine::Log::Format("Consent: choice stored ({})",
                        newChoice == ConsentChoice::Granted ? "granted" : "denied");
}

}  // namespace platform
