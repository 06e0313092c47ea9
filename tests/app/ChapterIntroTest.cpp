// The chapter intros on the real app booted headless: a chapter video plays to its end into the UI and
// hands over to the intro conversation, which is told once; a missing or broken video is skipped within
// the bounded wait; the intro leaves the chapter's own scene behind the home page.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>

#include "HomePlayer.h"
#include "StartupHarness.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "engine/video/VideoPlayer.h"
#include "game/chapter/ChapterTransitionController.h"
#include "game/chapter/StoryController.h"
#include "game/cinema/CinematicManager.h"
#include "game/cinema/HelpHerPanel.h"
#include "game/cinema/VideoPlayerController.h"
#include "game/foundation/Configs.h"
#include "game/foundation/ZorvManager.h"
#include "game/home/MenuController.h"
#include "game/story/TutorialStartNewGame.h"

namespace {

namespace fs = std::filesystem;
using home_play::TellIntro;
using startup_test::FreshDir;
using startup_test::StartupHarness;

// Frame budget for the boot or a scene reload to reach the awaited home state: 900 frames are 15 s
// at 60 frames a second.
constexpr int kMenuFrames = 900;
// Chapter 2 ("The Windy Garden") opens with a video; its first level is index 30.
constexpr int kSecondChapterFirstLevel = 30;
// Reads 0 until the intro has been told and 1 afterwards. The number in it is the level index plus
// one: index 30 gives 31 here, as index 65 gives chapter_66_intro3 for chapter 3.
constexpr const char* kSecondChapterIntroKey = "chapter_31_intro2";
// The 1 s input block, the 10 s prepare limit and the black cover's 0.3 s fade, at 60 frames a second.
constexpr int kSkipBoundFrames = 60 * (1 + 10) + 18;

// Looked up afresh on each call and null while no CinematicManager exists, so predicates polled
// during the boot must test the result before using it.
VideoPlayerController* Video() {
    CinematicManager* cinema = CinematicManager::Instance();
    return cinema ? cinema->videoPlayerController.Get() : nullptr;
}

// Null counts as hidden, and so does an active object under an inactive parent. A group's alpha is
// not looked at, so a cover that is still fading counts as shown.
bool IsShown(const engine::Component* c) {
    return c && c->GetGameObject().IsActiveInHierarchy();
}

// Also false while there is no menu at all, so a wait for it to turn false is met by a scene
// change as well as by a held home flow.
bool CanPlay() {
    MenuController* menu = MenuController::Instance();
    return menu && menu->CanPlayGame;
}

// Owns the save directory and, for tests that alter content, a private copy of the assets. Each
// test keeps its harness as a local, so the app is torn down before the destructor deletes the
// directories under it.
class ChapterIntroTest : public ::testing::Test {
  protected:
    ChapterIntroTest() : dataDir(FreshDir("chapter-intro")) {}
    ~ChapterIntroTest() override {
        // The error code overloads keep a failed removal from throwing out of the destructor,
        // which would end the whole test run.
        std::error_code ec;
        fs::remove_all(dataDir, ec);
        if (!assetsDir.empty()) fs::remove_all(assetsDir, ec);
    }

    // The shipped content with the second chapter's video replaced by bytes, or removed without them.
    std::string AssetsWithSecondVideo(const std::optional<std::string>& bytes) {
        assetsDir = FreshDir("chapter-intro-assets");
        // Copying a directory puts its contents straight into assetsDir, so the paths below start
        // at Videos or Resources with no assets level. The edits touch the copy alone, and the
        // source tree stays as it was.
        fs::copy(fs::path(ZORV_SOURCE_DIR) / "assets", assetsDir, fs::copy_options::recursive);
        const fs::path video = assetsDir / "Videos/2.mp4";
        // The temporary stream is flushed and closed at the end of this statement, so the file is
        // complete before the app opens it. An engaged but empty optional string would leave a
        // file of zero length, unlike nullopt, which removes it.
        if (bytes)
            std::ofstream(video, std::ios::binary | std::ios::trunc) << *bytes;
        else
            fs::remove(video);
        return assetsDir.string();
    }

    // The shipped content with the second chapter opening on a help-her video, without lines.
    std::string AssetsWithHelpHerSecondChapter() {
        assetsDir = FreshDir("chapter-intro-assets");
        fs::copy(fs::path(ZORV_SOURCE_DIR) / "assets", assetsDir, fs::copy_options::recursive);
        const fs::path file = assetsDir / "Resources/Stories/Chapters/02.json";
        std::ifstream in(file);
        nlohmann::json record = nlohmann::json::parse(in);
        // Closed first because the same path is reopened for writing below, which truncates it.
        in.close();
        // Replaces the intro object whole, so none of the shipped lines survive. The empty
        // conversations array is what lets the test expect no conversation canvas after the video.
        record["chapter"]["intro"] = {{"chapterTransitionType", 5},
                                      {"conversations", nlohmann::json::array()}};
        std::ofstream(file) << record.dump(2);
        return assetsDir.string();
    }

    // The level and the forgotten intros must be in place before Enter, since the home scene
    // decides from them whether to open the intro.
    static void StartAtSecondChapter(StartupHarness& h) {
        Configs::LevelIndex = kSecondChapterFirstLevel;
        StartupHarness::ForgetStoryIntros();
        h.Enter();
    }

    fs::path dataDir, assetsDir;
};

TEST_F(ChapterIntroTest, ChapterVideoPlaysToItsEndIntoTheUiThenItsConversationIsToldOnce) {
    StartupHarness h(dataDir);
    StartAtSecondChapter(h);
    ASSERT_TRUE(h.StepUntil([] { return Video() && Video()->IsPlayingVideo(); }, kMenuFrames))
        << "the second chapter's video starts with the home scene";
    VideoPlayerController* video = Video();
    engine::VideoPlayer* player = video->videoPlayer.Get();
    ASSERT_NE(player, nullptr);
    EXPECT_TRUE(IsShown(video->canvasGroupVideo.Get()));
    EXPECT_EQ(video->disPlayTextureSource->GetTexture(), player->GetTargetTexture())
        << "the raw image shows the texture the video plays into";
    EXPECT_FALSE(CanPlay()) << "the home flow waits for the intro";

    // The -1 means Skip has not been seen. It also fails the later check for at least 120 frames,
    // so a Skip that never appears is caught by the same line as one that appears too early.
    int framesPlaying = 0, skipShownAt = -1;
    bool sawPicture = false;
    // The decoder runs in real time: on a busy machine the frames it has not yet decoded hold the end.
    while (video->IsPlayingVideo() && framesPlaying < 60 * 60) {
        h.Step();
        ++framesPlaying;
        if (skipShownAt < 0 && IsShown(video->btnSkip.Get())) skipShownAt = framesPlaying;
        // Without a shown frame the texture holds nothing from the video, so its pixels are not
        // sampled yet.
        if (const auto& texture = player->GetTargetTexture(); texture && player->GetFramesShown() > 0) {
            const auto& pixels = texture->GetPixels();
            // Byte offset of the middle pixel, with rows stored one after another at 4 bytes a
            // pixel. A 4 by 4 texture gives (2 * 4 + 2) * 4 = 40, and the fourth byte, the alpha,
            // is at 43. Opacity is tested, not colour, so a black picture counts too.
            const std::size_t centre =
                (static_cast<std::size_t>(texture->GetHeight() / 2) * texture->GetWidth() +
                 texture->GetWidth() / 2) *
                4;
            if (centre + 3 < pixels.size() && pixels[centre + 3] == 255) sawPicture = true;
        }
    }
    EXPECT_FALSE(video->IsPlayingVideo()) << "the 4 s video ends by itself";
    EXPECT_GE(player->GetTime(), 3.5) << "it played to its last frames";
    EXPECT_GT(player->GetFramesShown(), 30);
    EXPECT_TRUE(sawPicture) << "its frames reached the texture";
    EXPECT_GE(skipShownAt, 120) << "Skip is offered 2 s into the video, not before";
    EXPECT_FALSE(IsShown(video->btnSkip.Get())) << "Skip goes with the video";

    // The close fades through black, then the chapter's intro conversation opens.
    ASSERT_TRUE(h.StepUntil([] { return bool(ChapterTransitionController::instance); }, 120));
    EXPECT_FALSE(IsShown(video->canvasGroupVideo.Get()));
    // Checked while the conversation is still open: the video's end alone must not store the intro
    // as told, or a restart at this point would lose the lines.
    EXPECT_EQ(engine::Prefs::GetInt(kSecondChapterIntroKey), 0)
        << "told only once its last line is confirmed";
    EXPECT_EQ(TellIntro(h), 2) << "the Windy Garden's intro has two lines";
    EXPECT_FALSE(ChapterTransitionController::instance);
    EXPECT_EQ(engine::Prefs::GetInt(kSecondChapterIntroKey), 1);
    ASSERT_TRUE(h.StepUntil(CanPlay, 300)) << "the home flow goes on after the intro";
    ChapterController* scene = StoryController::Instance()->GetCurrentChapterController();
    ASSERT_NE(scene, nullptr);
    EXPECT_NE(scene->GetGameObject().GetName().find("Chapter 2"), std::string::npos)
        << scene->GetGameObject().GetName();

    // The next home scene opens on the chapter's scene without telling the intro again.
    ZorvManager::Instance->LoadSceneSplash("Menu").Forget();
    // The load runs over the coming frames while the old home scene still allows play. Without
    // first waiting for that to end, the next wait would be met at once by the old scene and prove
    // nothing.
    ASSERT_TRUE(h.StepUntil([] { return !CanPlay(); }, 120));
    bool replayed = false;
    ASSERT_TRUE(h.StepUntil(
        [&] {
            // Gathered on every check, because a replay could start and finish before play is
            // allowed again and a single look at the end would miss it.
            replayed =
                replayed || (Video() && Video()->IsPlayingVideo()) || ChapterTransitionController::instance;
            return CanPlay();
        },
        kMenuFrames));
    EXPECT_FALSE(replayed);
}

TEST_F(ChapterIntroTest, SkipClosesTheVideoThroughBlackAndHandsOverToTheConversation) {
    StartupHarness h(dataDir);
    StartAtSecondChapter(h);
    // The extra 180 frames cover the 2 s the video plays before Skip is offered, with a second to
    // spare.
    ASSERT_TRUE(h.StepUntil([] { return Video() && IsShown(Video()->btnSkip.Get()); }, kMenuFrames + 180));
    VideoPlayerController* video = Video();
    h.TapUi(*video->btnSkip.Get());
    // Both must hold straight after the press, well before the end is reported and the
    // conversation opens.
    EXPECT_FALSE(video->IsPlayingVideo());
    EXPECT_FALSE(video->renderTexture) << "a skip clears the texture";
    // The end is reported 0.7 s after the press; the conversation follows.
    ASSERT_TRUE(h.StepUntil([] { return bool(ChapterTransitionController::instance); }, 60));
    EXPECT_EQ(TellIntro(h), 2);
    EXPECT_TRUE(h.StepUntil(CanPlay, 300));
}

TEST_F(ChapterIntroTest, QuickShowFinishesTheTypingAndSkipEndsTheConversationOnce) {
    StartupHarness h(dataDir);
    Configs::LevelIndex = 65;  // chapter 3, whose intro has lines and no cinematic
    StartupHarness::ForgetStoryIntros();
    h.Enter();
    ASSERT_TRUE(h.StepUntil([] { return bool(ChapterTransitionController::instance); }, kMenuFrames));
    ChapterTransitionController* canvas = ChapterTransitionController::instance.Get();
    // Counts the checks of both waits below, from the opened conversation to the appearance of
    // Skip, so the 2 s rule is measured across the two lines.
    int framesToSkip = 0;
    ASSERT_TRUE(h.StepUntil(
        [&] {
            ++framesToSkip;
            // The text must be non-empty as well: the button alone does not show that typing has
            // begun.
            return IsShown(canvas->btnQuickShowMsg.Get()) && !canvas->txtDialogue->GetText().empty();
        },
        120));
    // Mid-typing, a tap on the line shows it whole and offers Continue; the line is not yet confirmed.
    EXPECT_NE(canvas->txtDialogue->GetText().find("<color=#00000000>"), std::string::npos);
    // While a line is typed, its unrevealed rest sits in the text inside a fully transparent
    // colour tag. After the tap no colour tag may be left, which means the whole line is visible.
    h.TapUi(*canvas->btnQuickShowMsg.Get());
    EXPECT_EQ(canvas->txtDialogue->GetText().find("<color"), std::string::npos)
        << canvas->txtDialogue->GetText();
    EXPECT_TRUE(IsShown(canvas->btnContinue.Get()));
    EXPECT_FALSE(canvas->checkDialogDone);
    h.TapUi(*canvas->btnContinue.Get());
    ASSERT_TRUE(h.StepUntil(
        [&] {
            ++framesToSkip;
            return IsShown(canvas->btnSkip.Get());
        },
        240));
    // The 9 allows for frames that pass outside the counted checks, such as during the taps, so a
    // count of 111 is the lowest accepted.
    EXPECT_GE(framesToSkip + 9, 120) << "Skip is never offered before 2 s";
    // Skip on the second line ends the conversation: no further line, the intro told once.
    h.TapUi(*canvas->btnSkip.Get());
    // Read before stepping on, since the canvas is destroyed when the conversation ends and the
    // raw pointer must not be used after that.
    EXPECT_TRUE(canvas->isSkip);
    ASSERT_TRUE(h.StepUntil([] { return !ChapterTransitionController::instance; }, 120));
    EXPECT_EQ(engine::Prefs::GetInt("chapter_66_intro3"), 1);
    ASSERT_TRUE(h.StepUntil(CanPlay, 300));
    // Gives the camera time to return to its size, as play can be allowed before the zoom back has
    // ended.
    h.Step(40);
    EXPECT_FLOAT_EQ(engine::Camera::Main()->GetOrthographicSize(), 5) << "the letterbox's zoom is undone";
}

TEST_F(ChapterIntroTest, HelpHerVideoStopsOnItsLastFrameUnderThePanelWhoseButtonStartsTheLevel) {
    StartupHarness h(dataDir, {}, {}, AssetsWithHelpHerSecondChapter());
    StartAtSecondChapter(h);
    ASSERT_TRUE(h.StepUntil([] { return Video() && Video()->IsPlayingVideo(); }, kMenuFrames));
    VideoPlayerController* video = Video();
    bool skipOffered = false;
    ASSERT_TRUE(h.StepUntil(
        [&] {
            // Sampled throughout the video, because an ordinary video hides its Skip at the end
            // and a look afterwards would not show that it had been offered.
            skipOffered = skipOffered || IsShown(video->btnSkip.Get());
            return !video->IsPlayingVideo();
        },
        60 * 60));
    EXPECT_FALSE(skipOffered) << "a help-her video offers no skip";
    h.Step(2);
    EXPECT_TRUE(IsShown(video->canvasGroupVideo.Get())) << "its last frame stays on screen";
    EXPECT_TRUE(video->renderTexture) << "the texture is kept";
    // With no lines to confirm, the end of the video itself stores the intro as told, unlike the
    // ordinary video above, where the key stays 0 until the conversation is over.
    EXPECT_EQ(engine::Prefs::GetInt(kSecondChapterIntroKey), 1) << "the end is reported at once";
    HelpHerPanel* panel = CinematicManager::Instance()->helpHer.Get();
    ASSERT_TRUE(h.StepUntil(
        [&] { return panel->btnHelpHer->IsInteractable() && panel->hand->IsActiveInHierarchy(); }, 90));
    EXPECT_FALSE(ChapterTransitionController::instance) << "no lines to tell";
    h.TapUi(*panel->btnHelpHer.Get());
    EXPECT_TRUE(h.StepUntil([&] { return h.ActiveScene() == "GamePlay"; }, 300))
        << "the level starts at once";
}

TEST_F(ChapterIntroTest, FirstStartTellsTheFirstChaptersIntroBeforeTheFirstGameTutorial) {
    StartupHarness h(dataDir);
    Configs::LevelIndex = 0;
    StartupHarness::ForgetStoryIntros();
    h.Enter();
    // Tests the background's own active flag, and reads as not shown while the tutorial or its
    // background does not exist yet.
    auto tutorialShown = [] {
        TutorialStartNewGame* t = TutorialStartNewGame::instance.Get();
        return t && t->bg && t->bg->GetGameObject().IsActiveSelf();
    };
    bool overlapped = false;
    ASSERT_TRUE(h.StepUntil(
        [&] {
            overlapped = overlapped || (ChapterTransitionController::instance && tutorialShown());
            return ChapterTransitionController::instance &&
                   IsShown(ChapterTransitionController::instance->btnContinue.Get());
        },
        kMenuFrames));
    // Leaves the line unconfirmed for a second, so a tutorial started by a timer rather than by
    // the intro's end would show itself here.
    h.Step(60);
    EXPECT_FALSE(overlapped || tutorialShown()) << "the tutorial waits for the intro";
    EXPECT_EQ(TellIntro(h), 2);
    EXPECT_TRUE(h.StepUntil(tutorialShown, 120)) << "the intro's end starts the first-game tutorial";
    EXPECT_TRUE(h.StepUntil(CanPlay, 300));
}

struct BrokenVideo {
    const char* name;
    std::optional<std::string> bytes;  // none: the file is missing
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the struct's namespace.
// Without it a failure would print the parameter as raw bytes instead of its name.
void PrintTo(const BrokenVideo& video, std::ostream* os) {
    *os << video.name;
}

class ChapterIntroBrokenVideoTest : public ChapterIntroTest,
                                    public ::testing::WithParamInterface<BrokenVideo> {};

// The wait allows 900 + 678 = 1578 frames: the boot, then the 1 s block, the 10 s prepare limit
// and the 18 frame fade. Both flags are gathered during it because the black cover is gone again
// by the end.
TEST_P(ChapterIntroBrokenVideoTest, IsSkippedWithinTheBoundAndTheIntroConversationFollows) {
    StartupHarness h(dataDir, {}, {}, AssetsWithSecondVideo(GetParam().bytes));
    StartAtSecondChapter(h);
    bool played = false, blackShown = false;
    const bool conversation = h.StepUntil(
        [&] {
            if (VideoPlayerController* video = Video()) {
                played = played || video->IsPlayingVideo();
                blackShown = blackShown || IsShown(video->canvasGroupBlack.Get());
            }
            return bool(ChapterTransitionController::instance);
        },
        kMenuFrames + kSkipBoundFrames);
    ASSERT_TRUE(conversation) << "the home went on without the video";
    EXPECT_LE(h.frames, kMenuFrames + kSkipBoundFrames);
    EXPECT_TRUE(blackShown) << "the black cover came up while the file was tried";
    EXPECT_FALSE(played);
    // Half a second, longer than the cover's 0.3 s fade.
    h.Step(30);
    EXPECT_FALSE(IsShown(Video()->canvasGroupVideo.Get()));
    EXPECT_FALSE(IsShown(Video()->canvasGroupBlack.Get())) << "the black cover has faded out";
    EXPECT_EQ(TellIntro(h), 2);
    EXPECT_TRUE(h.StepUntil(CanPlay, 300));
}

// The header's length of 12 is given because its first byte is zero, and a string built from the
// bare literal would be empty. The literal is split after \x20 because the f that follows is a hex
// digit and would be read into the escape. The last argument names each case, so the names must be
// unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Files, ChapterIntroBrokenVideoTest,
                         ::testing::Values(BrokenVideo{"Missing", std::nullopt},
                                           BrokenVideo{"NotAVideo", std::string(4096, '\x5a')},
                                           BrokenVideo{"HeaderOnly", std::string("\0\0\0\x20"
                                                                                 "ftypisom",
                                                                                 12)}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
