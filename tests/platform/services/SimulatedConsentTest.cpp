// Desktop consent: update outcomes from a worker thread, the form through the presenter, the stored choice.
#include "platform/services/SimulatedConsent.h"

#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "TempFolder.h"
#include "WaitGroup.h"
#include "platform/services/HeadlessModalPresenter.h"

namespace platform {
namespace {

// Removes the answer delay so that an update replies at once; the rest keeps its default.
ConsentSettings Outcome(ConsentOutcome outcome) {
    ConsentSettings s;
    s.outcome = outcome;
    s.answerDelaySeconds = 0.0;
    return s;
}

// The update's answer and the thread it came on.
std::pair<std::optional<ConsentError>, std::thread::id> Update(Consent& consent) {
    std::promise<std::pair<std::optional<ConsentError>, std::thread::id>> answer;
    // The callback captures the promise by reference, which holds because this function does not
    // return before the answer is set. A second answer would make set_value throw.
    consent.RequestInfoUpdate(false, [&](std::optional<ConsentError> e) {
        answer.set_value({std::move(e), std::this_thread::get_id()});
    });
    // Blocks without a time limit, so Update cannot be used with an outcome that never answers.
    return answer.get_future().get();
}

class SimulatedConsentTest : public ::testing::Test {
  protected:
    test::TempFolder data;
    // Hold keeps each dialog open until the test presses a button, so the state while a form is up
    // can be checked.
    HeadlessModalPresenter presenter{HeadlessModalPresenter::Mode::Hold};
};

TEST_F(SimulatedConsentTest, CurrentConsentAnswersFromAWorkerThreadWithoutAForm) {
    SimulatedConsent consent(Outcome(ConsentOutcome::NotRequired), data.path, presenter);
    // The status is unknown until the first update has answered, whatever the settings say.
    EXPECT_EQ(consent.GetPrivacyOptionsStatus(), PrivacyOptionsStatus::Unknown);
    auto [error, thread] = Update(consent);
    EXPECT_FALSE(error);
    EXPECT_NE(thread, std::this_thread::get_id());
    EXPECT_TRUE(consent.CanRequestAds());
    bool done = false;
    // With no form to show, the callback runs before the call returns, so done can be checked
    // without waiting.
    consent.LoadAndShowFormIfRequired([&](std::optional<ConsentError> e) { done = !e; });
    EXPECT_TRUE(done);
    EXPECT_TRUE(presenter.Asked().empty());
    EXPECT_EQ(consent.GetPrivacyOptionsStatus(), PrivacyOptionsStatus::NotRequired);
}

TEST_F(SimulatedConsentTest, RequiredConsentShowsTheFormAndKeepsTheChoiceAcrossRuns) {
    {
        // The block ends the first run; the next instance has only the data folder to learn the
        // choice from.
        SimulatedConsent consent(Outcome(ConsentOutcome::Required), data.path, presenter);
        ASSERT_FALSE(Update(consent).first);
        EXPECT_FALSE(consent.CanRequestAds());
        int dismissed = 0;
        // One counter checks two things: a clean dismissal adds 1 and an error adds 100, so
        // exactly 1 means one callback without an error.
        consent.LoadAndShowFormIfRequired([&](std::optional<ConsentError> e) { dismissed += e ? 100 : 1; });
        ASSERT_EQ(presenter.HeldCount(), 1u);
        EXPECT_EQ(presenter.Asked()[0].acceptLabel, "Consent");
        EXPECT_EQ(presenter.Asked()[0].declineLabel, "Do not consent");
        EXPECT_EQ(dismissed, 0);  // the form is still up
        // False presses the decline button.
        ASSERT_TRUE(presenter.Press(false));
        EXPECT_EQ(dismissed, 1);
        EXPECT_EQ(consent.StoredChoice(), ConsentChoice::Denied);
        // Adverts may be requested after a refusal as well: what unlocks them is that a choice was
        // made, not which one.
        EXPECT_TRUE(consent.CanRequestAds());
    }
    SimulatedConsent next(Outcome(ConsentOutcome::Required), data.path, presenter);
    // Checked before any update, so the choice must have been read from the folder when the
    // service was built.
    EXPECT_EQ(next.StoredChoice(), ConsentChoice::Denied);
    ASSERT_FALSE(Update(next).first);
    bool done = false;
    next.LoadAndShowFormIfRequired([&](std::optional<ConsentError> e) { done = !e; });
    EXPECT_TRUE(done);
    // The presenter is shared by both runs, so its one entry is the form from the first.
    EXPECT_EQ(presenter.Asked().size(), 1u);  // not asked again
}

TEST_F(SimulatedConsentTest, UpdateErrorAnswersWithItsMessage) {
    SimulatedConsent consent(Outcome(ConsentOutcome::UpdateError), data.path, presenter);
    auto [error, thread] = Update(consent);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->message, "Simulated consent update error");
    // A failed update with no stored choice leaves adverts locked.
    EXPECT_FALSE(consent.CanRequestAds());
}

TEST_F(SimulatedConsentTest, NeverAnswersIsObservableAsNoAnswer) {
    // Declared outside the block so that it outlives the service, whose callback refers to it.
    test::WaitGroup answers;
    {
        ConsentSettings s = Outcome(ConsentOutcome::NeverAnswers);
        SimulatedConsent consent(s, data.path, presenter);
        consent.RequestInfoUpdate(false, [&](std::optional<ConsentError>) { answers.Arrive(); });
        // The answer delay is zero, so 300 ms of silence means no answer is coming, not a slow
        // one.
        EXPECT_FALSE(answers.WaitFor(1, std::chrono::milliseconds(300)));
    }
    EXPECT_EQ(answers.Count(), 0);  // not even when the service goes away
}

TEST_F(SimulatedConsentTest, PrivacyOptionsFormOnlyWhenRequired) {
    ConsentSettings s = Outcome(ConsentOutcome::NotRequired);
    // Set apart from the outcome: consent may be unnecessary while the privacy options entry is
    // still required.
    s.privacyOptionsRequired = true;
    SimulatedConsent consent(s, data.path, presenter);
    std::optional<ConsentError> early;
    // Before an update the call reports an error through the callback at once and opens no form.
    consent.ShowPrivacyOptionsForm([&](std::optional<ConsentError> e) { early = e; });
    EXPECT_TRUE(early);  // status still unknown
    ASSERT_FALSE(Update(consent).first);
    EXPECT_EQ(consent.GetPrivacyOptionsStatus(), PrivacyOptionsStatus::Required);
    bool done = false;
    consent.ShowPrivacyOptionsForm([&](std::optional<ConsentError> e) { done = !e; });
    // True presses accept, and the choice made in this form is stored just as in the consent form.
    ASSERT_TRUE(presenter.Press(true));
    EXPECT_TRUE(done);
    EXPECT_EQ(consent.StoredChoice(), ConsentChoice::Granted);
}

TEST_F(SimulatedConsentTest, UnreadableStoredChoiceAsksAgain) {
    // Valid JSON with a number where the choice should be. It counts as no choice, rather than as
    // a refusal or a grant.
    data.Write("consent.json", "{\"choice\": 3}");
    SimulatedConsent consent(Outcome(ConsentOutcome::Required), data.path, presenter);
    EXPECT_EQ(consent.StoredChoice(), ConsentChoice::None);
}

}  // namespace
}  // namespace platform
