// The services' dialogs and notices on screen: the consent form's two buttons answer once each way through
// the event system, dialogs asked together are answered in turn, and a notice leaves with its button.
#include "platform/ui/UiModalPresenter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include "OverlayFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "platform/services/SimulatedConsent.h"

namespace platform {
namespace {

// Drives a real UiModalPresenter through rendered frames and taps, and checks what reaches the
// callers' callbacks. A test asks for a dialog or notice, runs Frames() so that it is on screen,
// taps at a button's position, then compares the recorded answers with what the presenter still
// shows. AskNamed() collects answers in one shared vector, so their order can be checked as well
// as their values. The parameterised consent test puts SimulatedConsent on top of the same
// presenter and follows one press through to the stored choice.
class UiModalPresenterTest : public test::OverlayFixture {
  protected:
    UiModalPresenter presenter;
    std::vector<int> answers;

    // Everything the canvases draw; the fixture's only canvases are the presenter's.
    std::size_t DrawnVertices() const {
        // Adds up the vertices over the draw lists of all canvases. Zero proves that nothing is
        // left on screen, which the presenter's own IsDialogShown() and IsNoticeShown() flags
        // could not show by themselves.
        std::size_t n = 0;
        for (const engine::UiDrawList* list : ui.GetDrawLists()) n += list->vertices.size();
        return n;
    }  // 1 accepted, 0 declined, in order

    // The answer is appended only when a button is pressed, so an open dialog leaves the vector
    // unchanged. The callback keeps a pointer to the fixture, whose members outlive the test body.
    void AskNamed(const char* title) {
        presenter.Ask({title, "Text", "Yes", "No"},
                      [this](bool accepted) { answers.push_back(accepted ? 1 : 0); });
        Frames();
    }
};

// A data folder of its own, removed afterwards, so the stored choice starts empty.
struct DataFolder {
    DataFolder() {
        // The folder is named after the running test and the process, so test processes running
        // side by side do not share stored choices.
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        // Parameterised tests have slashes in their suite and test names. Left in, they would turn
        // the one folder name into several nested folders.
        for (char& c : name)
            if (c == '/') c = '_';
        path = std::filesystem::temp_directory_path() / ("zorv_platform_ui_" + std::to_string(::getpid())) /
               name;
        // Clears whatever an earlier run with the same process id left behind, since a stored
        // choice found there would change the outcome.
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~DataFolder() { std::filesystem::remove_all(path); }
    std::filesystem::path path;
};

struct ConsentCase {
    const char* name;
    bool pressAccept;
    ConsentChoice stored;
};

// GoogleTest finds this by its name and uses it to print the parameter in messages, in place of
// the raw bytes of the struct.
void PrintTo(const ConsentCase& c, std::ostream* os) {
    *os << c.name;
}

class UiModalPresenterConsent : public UiModalPresenterTest,
                                public ::testing::WithParamInterface<ConsentCase> {};

TEST_P(UiModalPresenterConsent, FormButtonAnswersOnceAndStoresTheChoice) {
    // Declared before the consent service so that it is destroyed after it: the folder is still
    // there for as long as the service lives.
    DataFolder data;
    ConsentSettings settings;
    settings.outcome = ConsentOutcome::Required;
    settings.answerDelaySeconds = 0;
    SimulatedConsent consent(settings, data.path, presenter);
    // Atomic because the callback may run on another thread while this one sleeps in the loop
    // below.
    std::atomic<bool> updated{false};
    consent.RequestInfoUpdate(false, [&](std::optional<ConsentError>) { updated = true; });
    // Waits for at most 500 sleeps of 2 ms, about a second, and stops at the first answer. The
    // assertion after it turns a missing answer into a failure instead of a hang.
    for (int i = 0; i < 500 && !updated; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_TRUE(updated);

    // A counter rather than a flag, so that a second call of the callback would show as 2.
    int done = 0;
    consent.LoadAndShowFormIfRequired([&](std::optional<ConsentError> error) {
        EXPECT_FALSE(error);
        ++done;
    });
    Frames();
    ASSERT_TRUE(presenter.IsDialogShown());
    EXPECT_EQ(presenter.AcceptButton()->GetGameObject().GetComponentInChildren<engine::Text>()->GetText(),
              "Consent");
    EXPECT_EQ(presenter.DeclineButton()->GetGameObject().GetComponentInChildren<engine::Text>()->GetText(),
              "Do not consent");

    const ConsentCase& c = GetParam();
    engine::Button& pressed = c.pressAccept ? *presenter.AcceptButton() : *presenter.DeclineButton();
    // The position is taken while the form is up, because the later tap must hit the same spot
    // after the form has gone.
    const engine::Vector2 at = CentreOf(pressed);
    Tap(at);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(presenter.IsDialogShown());
    EXPECT_EQ(consent.StoredChoice(), c.stored);
    // Both buttons again where they were: the form is gone and answers nothing more.
    Tap(at);
    Tap(CentreOf(c.pressAccept ? *presenter.DeclineButton() : *presenter.AcceptButton()));
    EXPECT_EQ(done, 1);
    EXPECT_EQ(consent.StoredChoice(), c.stored);
}

// The last argument builds the test names from the case names, which must be unique and free of
// spaces, hence DoNotConsent.
INSTANTIATE_TEST_SUITE_P(Cases, UiModalPresenterConsent,
                         ::testing::Values(ConsentCase{"Consent", true, ConsentChoice::Granted},
                                           ConsentCase{"DoNotConsent", false, ConsentChoice::Denied}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiModalPresenterTest, DialogShowsItsRequest) {
    presenter.Ask({"Confirm purchase", "Buy remove_ads for $2.99?", "Buy", "Cancel"}, [](bool) {});
    Frames();
    ASSERT_TRUE(presenter.IsDialogShown());
    EXPECT_EQ(presenter.TitleText()->GetText(), "Confirm purchase");
    EXPECT_EQ(presenter.BodyText()->GetText(), "Buy remove_ads for $2.99?");
}

TEST_F(UiModalPresenterTest, DialogsAskedTogetherAreAnsweredInTurn) {
    AskNamed("First");
    AskNamed("Second");
    EXPECT_EQ(presenter.TitleText()->GetText(), "First");
    // The dialog on screen counts as waiting until it is answered, so two requests give 2 and not
    // 1.
    EXPECT_EQ(presenter.WaitingDialogs(), 2u);

    // Accepting First records 1 and brings up Second without another Ask(). Declining that one
    // records 0, which gives {1, 0}.
    Tap(*presenter.AcceptButton());
    EXPECT_EQ(answers, (std::vector<int>{1}));
    ASSERT_TRUE(presenter.IsDialogShown());
    EXPECT_EQ(presenter.TitleText()->GetText(), "Second");

    Tap(*presenter.DeclineButton());
    EXPECT_EQ(answers, (std::vector<int>{1, 0}));
    EXPECT_FALSE(presenter.IsDialogShown());
    EXPECT_EQ(DrawnVertices(), 0u);  // shadows included
}

TEST_F(UiModalPresenterTest, TapsOutsideTheButtonsAnswerNothing) {
    AskNamed("Your privacy");
    // The dimmed corners, the panel's title and its text.
    for (engine::Vector2 p : {engine::Vector2{10, 10}, engine::Vector2{530, 950},
                              CentreOf(*presenter.TitleText()), CentreOf(*presenter.BodyText())})
        Tap(p);
    // Any tap that reached either button would have added a 1 or a 0 here.
    EXPECT_TRUE(answers.empty());
    EXPECT_TRUE(presenter.IsDialogShown());
}

TEST_F(UiModalPresenterTest, NoticesLeaveOneByOneWithTheirButton) {
    presenter.Notice("App settings: allow notifications for this game in the system settings.");
    presenter.Notice("Second notice");
    Frames();
    ASSERT_TRUE(presenter.IsNoticeShown());
    EXPECT_EQ(presenter.NoticeText()->GetText(),
              "App settings: allow notifications for this game in the system settings.");
    // No Frames() follows the tap, so the second notice must be up by the time Tap() returns.
    Tap(*presenter.NoticeButton());
    ASSERT_TRUE(presenter.IsNoticeShown());
    EXPECT_EQ(presenter.NoticeText()->GetText(), "Second notice");
    Tap(*presenter.NoticeButton());
    EXPECT_FALSE(presenter.IsNoticeShown());
    EXPECT_EQ(DrawnVertices(), 0u);  // shadows included
}

}  // namespace
}  // namespace platform
