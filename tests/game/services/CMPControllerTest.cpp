// The consent step: every outcome ends in exactly one answer, and the form goes up from the main thread.
#include "game/services/CMPController.h"

#include <gtest/gtest.h>

#include <optional>
#include <thread>

#include "ServicesFixture.h"
#include "engine/ui/Button.h"
#include "game/services/ChangeCMPButton.h"

namespace {

class CMPControllerTest : public services_test::ServicesFixture {
  protected:
    // Each answer is appended, so a callback that ran twice would show up as an extra entry in the
    // comparisons.
    std::vector<std::string> answers;
    void Gather() {
        CMPController::GatherConsent([this](const std::string& message) { answers.push_back(message); });
    }
    // The consent service answers from its own thread, as on the phone.
    void AnswerFromWorker(std::optional<platform::ConsentError> error = std::nullopt) {
        // The join means that the service has finished answering before the test goes on. Whatever
        // has still to happen is waiting for the main thread, which runs only in Step.
        std::thread([&] { phone.consent->AnswerUpdate(error); }).join();
    }
};

// Both flags are set to show which wins: when adverts may already be requested, a required form is
// not shown.
TEST_F(CMPControllerTest, CurrentConsentAnswersEmptyWithoutAForm) {
    phone.consent->canRequestAds = true;
    phone.consent->formRequired = true;
    Gather();
    ASSERT_EQ(phone.consent->updateRequests, 1);
    AnswerFromWorker();
    Step(2);
    // The empty message stands for success, and comparing the whole list also proves that it came
    // once.
    EXPECT_EQ(answers, std::vector<std::string>{""});
    EXPECT_EQ(phone.consent->formsShown, 0);
}

// With the update failed, the error's message is the answer and no form is tried.
TEST_F(CMPControllerTest, FailedUpdateAnswersWithItsMessage) {
    Gather();
    AnswerFromWorker(platform::ConsentError{2, "no network"});
    Step(2);
    EXPECT_EQ(answers, std::vector<std::string>{"no network"});
    EXPECT_EQ(phone.consent->formsShown, 0);
}

TEST_F(CMPControllerTest, RequiredFormIsShownOnTheMainThreadAndItsDismissalAnswers) {
    phone.consent->formRequired = true;
    Gather();
    AnswerFromWorker();
    // The worker has already answered, but no step has run, so the form must still be waiting for
    // the main thread.
    EXPECT_EQ(phone.consent->formsShown, 0) << "not from the service's thread";
    Step();
    ASSERT_EQ(phone.consent->formsShown, 1);
    // Showing the form is not an answer; the callback waits for its dismissal.
    EXPECT_TRUE(answers.empty());
    ASSERT_TRUE(phone.consent->DismissForm());
    EXPECT_EQ(answers, std::vector<std::string>{""});

    // A second round on the same service: an error at dismissal becomes the message, and the first
    // answer stays as it was.
    Gather();
    AnswerFromWorker();
    Step();
    ASSERT_TRUE(phone.consent->DismissForm(platform::ConsentError{7, "form failed"}));
    EXPECT_EQ(answers, (std::vector<std::string>{"", "form failed"}));
}

TEST_F(CMPControllerTest, LaterCopyRemovesItsOwnObject) {
    auto& first = engine::GameObject::Create("CMP").AddComponent<CMPController>();
    // Held through a Ref so that the test can see the object being destroyed: the reference reads
    // as false afterwards.
    engine::Ref<engine::GameObject> second(engine::GameObject::Create("CMP 2"));
    second->AddComponent<CMPController>();
    Step();
    EXPECT_EQ(CMPController::instance.Get(), &first);
    EXPECT_FALSE(second);
    // Clears the static instance, which would otherwise carry this test's controller into the next
    // one.
    CMPController::instance.Reset();
}

// Goes through three statuses with a new button each; only Required leaves the object active and
// goes on to the click.
TEST_F(CMPControllerTest, PrivacyOptionsButtonShowsOnlyWhenRequiredAndOpensTheForm) {
    for (auto status : {platform::PrivacyOptionsStatus::Unknown, platform::PrivacyOptionsStatus::NotRequired,
                        platform::PrivacyOptionsStatus::Required}) {
        phone.consent->privacyOptions = status;
        auto& object = engine::GameObject::Create("Privacy");
        auto& button = object.AddComponent<engine::Button>();
        object.AddComponent<ChangeCMPButton>();
        Step(2);
        const bool required = status == platform::PrivacyOptionsStatus::Required;
        EXPECT_EQ(object.IsActiveSelf(), required);
        if (!required) continue;
        // Started before the click so that it catches both the line logged on showing and the
        // error logged on dismissal.
        engine::LogCapture log;
        button.OnClick().Invoke();
        EXPECT_EQ(phone.consent->privacyFormsShown, 1);
        EXPECT_TRUE(log.Contains("Showing privacy options form."));
        phone.consent->DismissForm(platform::ConsentError{5, "boom"});
        EXPECT_TRUE(log.Contains("Error showing privacy options form with error: boom"));
    }
}

}  // namespace
