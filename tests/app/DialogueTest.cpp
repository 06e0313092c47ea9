// A quest's closing conversation in the real app booted headless, read through the pointer: the letterbox
// closes in and the camera zooms, each line is typed against time with its speaker's name and picture,
// Continue shows only once the line is whole and no tap hurries it, the delivery ends after the last line
// while the letterbox stays until the road map goes on, and a conversation cut short by a stopped app plays
// again at the next start, never twice after it was read.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "StartupHarness.h"
#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"
#include "engine/task/Task.h"
#include "engine/text/Utf8.h"
#include "game/foundation/Configs.h"
#include "game/foundation/ZorvManager.h"
#include "game/home/MenuController.h"
#include "game/home/QuestItemDelivery.h"
#include "game/home/RoadMapController.h"
#include "game/home/StoryMaskController.h"
#include "game/story/StoriesManager.h"

namespace {

using startup_test::FreshDir;
using startup_test::PlayAccepted;
using startup_test::StartupHarness;

// Part of the line is still held back, invisible, by the typewriter.
bool Typing(const engine::Text& text) {
    return text.GetText().find("<color=#00000000>") != std::string::npos;
}

bool Shown(const engine::Ref<engine::Button>& button) {
    return button && button->GetGameObject().IsActiveInHierarchy();
}

float CameraSize() {
    return engine::Camera::Main()->GetOrthographicSize();
}

ConversationView* Playing() {
    StoryMaskController* mask = StoryMaskController::instance.Get();
    return mask && mask->view && Typing(*mask->view->txtDialogue) ? mask->view.Get() : nullptr;
}

// Level 2 won: its key opens the cottage door, and Lumi speaks.
void LeaveKeyLevelWon() {
    Configs::LevelIndex = 1;
    Configs::IsNextLevel = true;
}

Conversation Line(const std::string& speaker, const std::string& picture, const std::string& text) {
    Conversation line;
    line.character_name = speaker;
    line.character_sprite = "Assets/ZorvResources/Stories/Characters/" + picture + ".png";
    line.languageDialogue.en = text;
    return line;
}

class DialogueTest : public ::testing::Test {
  protected:
    DialogueTest() : dataDir(FreshDir("dialogue")) {}
    ~DialogueTest() override { std::filesystem::remove_all(dataDir); }
    std::filesystem::path dataDir;
};

TEST_F(DialogueTest, AQuestsClosingLineWaitsForContinueAndTheLetterboxStaysUntilTheRoadMapGoesOn) {
    StartupHarness h(dataDir);
    LeaveKeyLevelWon();
    h.Enter();
    ASSERT_TRUE(h.StepUntil([] { return Playing(); }, 900));
    ConversationView& view = *Playing();
    QuestItemDelivery& delivery = *RoadMapController::Instance()->questItemDelivery;
    const Conversation line = StoriesManager::Instance->GetCurrentChapter().Quests[0].conversation_end.at(0);
    EXPECT_EQ(view.txtCharacterName->GetText(), line.character_name);
    EXPECT_TRUE(view.imgCharacter->GetGameObject().IsActiveInHierarchy());
    EXPECT_FLOAT_EQ(view.imgCharacter->GetColor().a, 1);
    EXPECT_FLOAT_EQ(view.mask_bot->GetSizeDelta().y, ConversationView::kBarHeight);
    EXPECT_FLOAT_EQ(view.mask_top->GetSizeDelta().y, ConversationView::kBarHeight);
    EXPECT_FLOAT_EQ(CameraSize(), 4.5f);

    // No tap hurries it: the line types itself at 0.02 s a character, Continue hidden until it is whole.
    h.TapUi(*view.txtDialogue);
    int typingFrames = 3;
    bool continueWhileTyping = false;
    ASSERT_TRUE(h.StepUntil(
        [&] {
            if (!Typing(*view.txtDialogue)) return Shown(view.btnContinue);
            ++typingFrames;
            continueWhileTyping = continueWhileTyping || Shown(view.btnContinue);
            return false;
        },
        300));
    EXPECT_FALSE(continueWhileTyping);
    EXPECT_EQ(view.txtDialogue->GetText(), line.languageDialogue.en);
    const double characters = static_cast<double>(engine::Utf8::Decode(line.languageDialogue.en).size());
    EXPECT_NEAR(typingFrames, characters * 0.02 * 60, 5);
    h.Step(60);
    EXPECT_FALSE(delivery.isFinishRewardConverstation) << "the delivery waits for the player";
    EXPECT_EQ(static_cast<int>(Configs::LevelIndex), 1);

    h.TapUi(*view.btnContinue);
    ASSERT_TRUE(h.StepUntil([&] { return delivery.isFinishRewardConverstation; }, 60));
    EXPECT_FLOAT_EQ(view.mask_bot->GetSizeDelta().y, ConversationView::kBarHeight) << "the letterbox stays";
    // The magnet, which opens with level 3, is announced on the way.
    ASSERT_TRUE(h.StepUntilPastAnnouncements(PlayAccepted, 600));
    EXPECT_FLOAT_EQ(view.mask_bot->GetSizeDelta().y, 0);
    EXPECT_FLOAT_EQ(view.mask_top->GetSizeDelta().y, 0);
    EXPECT_FLOAT_EQ(CameraSize(), 5);
    EXPECT_EQ(static_cast<int>(Configs::LevelIndex), 2);
}

// The lines after the first swap the speaker under a picture that stays in sight; the end comes 200 ms
// after the last Continue, with the dialog leaving and the letterbox kept for HideMask.
TEST_F(DialogueTest, LaterLinesSwapTheSpeakerWithoutAFadeAndTheEndComesOnceAfterTheLast) {
    StartupHarness h(dataDir);
    Configs::LevelIndex = 3;
    h.Enter();
    ASSERT_TRUE(h.StepUntilPastAnnouncements(PlayAccepted, 900));
    StoryMaskController& mask = *StoryMaskController::instance;
    ConversationView& view = *mask.view;
    int done = 0;
    mask.RunConversation(
        {Line("Lumi", "lumi", "The door opens!"), Line("Lumi", "lumi", "It smells of lavender."),
         Line("Oren", "oren", "Welcome home.")},
        [&] { ++done; });
    const std::vector<std::string> speakers = {"Lumi", "Lumi", "Oren"};
    float lowestAlpha = 1;  // of the picture, once the first line's is in
    for (std::size_t i = 0; i < speakers.size(); ++i) {
        SCOPED_TRACE(speakers[i]);
        ASSERT_TRUE(h.StepUntil(
            [&] {
                if (i > 0) lowestAlpha = std::min(lowestAlpha, view.imgCharacter->GetColor().a);
                return view.btnContinue->IsActiveAndEnabled();
            },
            300));
        EXPECT_EQ(view.txtCharacterName->GetText(), speakers[i]);
        EXPECT_EQ(done, 0);
        h.TapUi(*view.btnContinue);
    }
    EXPECT_FLOAT_EQ(lowestAlpha, 1) << "no fade between lines, the same speaker's or another's";
    h.Step(9);  // 200 ms after the tap
    EXPECT_EQ(done, 0);
    ASSERT_TRUE(h.StepUntil([&] { return done > 0; }, 10));
    h.Step(60);
    EXPECT_EQ(done, 1);
    EXPECT_FLOAT_EQ(view.chatBox->GetTransform().GetLocalScale().x, 0) << "the dialog left";
    EXPECT_FLOAT_EQ(view.mask_bot->GetSizeDelta().y, ConversationView::kBarHeight) << "the letterbox stays";
    EXPECT_FLOAT_EQ(CameraSize(), 4.5f);

    bool hidden = false;
    [](StoryMaskController& m, bool& out) -> engine::Task<void> {
        co_await m.HideMask();
        out = true;
    }(mask, hidden)
                                                 .Forget();
    ASSERT_TRUE(h.StepUntil([&] { return hidden; }, 60));
    EXPECT_FLOAT_EQ(CameraSize(), 5);
    h.Step(30);
    EXPECT_FLOAT_EQ(view.mask_bot->GetSizeDelta().y, 0);
}

TEST_F(DialogueTest, AConversationCutShortPlaysAgainAtTheNextStartAndNeverAfterItWasRead) {
    {
        StartupHarness first(dataDir);
        LeaveKeyLevelWon();
        first.Enter();
        ASSERT_TRUE(first.StepUntil([] { return Playing(); }, 900));
        first.Step(20);  // stopped while the line is typed
    }
    {
        StartupHarness second(dataDir);
        EXPECT_EQ(static_cast<int>(Configs::LevelIndex), 1) << "nothing advanced before the line was read";
        second.Enter();
        ASSERT_TRUE(second.StepUntil([] { return Playing(); }, 900)) << "the line plays again";
        ASSERT_TRUE(second.StepUntilPastAnnouncements(PlayAccepted, 900));
        EXPECT_EQ(static_cast<int>(Configs::LevelIndex), 2);
    }
    StartupHarness third(dataDir);
    third.Enter();
    bool played = false;
    ASSERT_TRUE(third.StepUntil(
        [&] {
            played = played || Playing();
            return third.AtMenu() && PlayAccepted();
        },
        900));
    EXPECT_FALSE(played);
    EXPECT_EQ(static_cast<int>(Configs::LevelIndex), 2);
}

}  // namespace
