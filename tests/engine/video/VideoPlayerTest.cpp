// The committed sample video (made by tools/videos: 240x320, 30 fps, 60 frames) through the decoder and the
// player: its frames and length, end reached once on the main thread, and prepares that must fail.
#include "engine/video/VideoPlayer.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/core/Clock.h"
#include "engine/core/FrameLoop.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/task/TaskScheduler.h"
#include "engine/video/VideoException.h"

namespace fs = std::filesystem;

namespace engine {
namespace {

// Checks one short clip first straight through the decoder and then through a player on a frame
// loop. The loop's clock is manual and moves 1/60 s per frame, while decoding takes real time on a
// worker, so the fixture sleeps briefly after each frame. Player tests set a source, run frames
// until the prepare task ends, and only then play. Failed prepares arrive as exceptions whose text
// the tests search.
const fs::path Sample = fs::path(ZORV_SOURCE_DIR) / "assets/Videos/Sample.mp4";

TEST(VideoDecoder, SampleDecodesToItsFrameCountAndDuration) {
    std::atomic<bool> abort{false};
    std::string error;
    auto decoder = VideoDecoder::Open(Sample.string(), abort, error);
    ASSERT_TRUE(decoder) << error;
    EXPECT_EQ(decoder->Info().width, 240);
    EXPECT_EQ(decoder->Info().height, 320);
    EXPECT_NEAR(decoder->Info().frameRate, 30, 1e-6);
    EXPECT_EQ(decoder->Info().frameCount, 60);
    EXPECT_NEAR(decoder->Info().duration, 2.0, 1e-3);

    std::vector<std::uint8_t> rgba;
    // Starting at -1 lets the first frame, at time 0, pass the strictly rising check.
    double time = -1, last = -1;
    int frames = 0;
    while (decoder->Next(rgba, time, error)) {
        EXPECT_GT(time, last);
        last = time;
        if (frames++ == 0) {
            // Rows come bottom first: the first row is the gradient's bluish foot, the last its pink top.
            EXPECT_GT(rgba[2], 230);
            // The last row starts 240 * 4 = 960 bytes before the end, and this byte is its red.
            // The check above reads the blue of the very first pixel.
            EXPECT_GT(rgba[rgba.size() - 240 * 4], 240);
        }
    }
    // Next returns false at the end of the clip and on a failure alike; the empty error text tells
    // them apart.
    EXPECT_TRUE(error.empty()) << error;
    EXPECT_EQ(frames, 60);
    // Times mark the start of a frame: the sixtieth starts at 59/30 s, one frame short of the 2 s
    // duration.
    EXPECT_NEAR(last, 59.0 / 30, 1e-3);
}

class VideoPlayerTest : public ::testing::Test {
  protected:
    VideoPlayerTest() {
        scheduler.Install(loop);
        scenes.RegisterScene("Video", [](Scene&) {});
        scenes.LoadSceneImmediate("Video");
        loop.RunFrame();
        player = &GameObject::Create("Video Player").AddComponent<VideoPlayer>();
        player->SetSource(Sample);
    }
    ~VideoPlayerTest() override { fs::remove_all(temp); }

    // Runs frames until the prepare ends; rethrows its failure.
    void Prepare(float limit = 10) {
        Task<void> task = player->PrepareAsync(limit);
        // The cap only ends a prepare that hangs. 2000 frames are about 33 s on the clock, so the
        // default limit of 10 s, reached after 600 frames, comes first.
        for (int i = 0; i < 2000 && !task.IsDone(); ++i) Frame();
        // A failed assertion leaves this helper only, not the test that called it. It also needs a
        // function returning void, which is why errors leave through the exception below.
        ASSERT_TRUE(task.IsDone());
        task.Result();
    }
    // A frame, then a pause so the worker runs as it would beside a real frame.
    void Frame() {
        loop.RunFrame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // An empty string means the prepare succeeded. Exceptions of other types pass through and fail
    // the test.
    std::string PrepareError(float limit = 10) {
        try {
            Prepare(limit);
        } catch (const VideoException& e) {
            return e.what();
        }
        return "";
    }

    // The process id keeps test runs side by side out of each other's folder. Only one test
    // creates it; removing a folder that does not exist is no error.
    const fs::path temp = fs::temp_directory_path() / ("video-test-" + std::to_string(::getpid()));
    // Order matters: the loop holds the clock and the scenes hold the loop, and members are
    // destroyed in reverse.
    ManualClock clock{1.0 / 60.0};
    FrameLoop loop{clock};
    TaskScheduler scheduler;
    SceneManager scenes{loop};
    VideoPlayer* player = nullptr;
};

TEST_F(VideoPlayerTest, PlaysIntoItsTextureAndReportsTheEndOnceOnTheMainThread) {
    ASSERT_NO_THROW(Prepare());
    ASSERT_TRUE(player->IsPrepared());
    EXPECT_EQ(player->GetInfo().frameCount, 60);
    auto texture = player->GetTargetTexture();
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->GetWidth(), 240);

    int ends = 0;
    std::thread::id endThread;
    auto handle = player->loopPointReached.Add([&](VideoPlayer&) {
        ++ends;
        endThread = std::this_thread::get_id();
    });
    player->Play();
    EXPECT_TRUE(player->IsPlaying());
    int frames = 0;
    while (player->IsPlaying() && frames < 600) {
        Frame();
        ++frames;
    }
    for (int i = 0; i < 30; ++i) Frame();  // nothing more arrives after the end
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(endThread, std::this_thread::get_id());
    EXPECT_GE(frames, 120);                           // 2 s of 1/60 s frames: never ends early
    EXPECT_NEAR(player->GetTime(), 59.0 / 30, 1e-3);  // the last frame was on screen
    EXPECT_EQ(texture->GetPixels().size(), 240u * 320 * 4);
    // The handler refers to local variables of this test, so it is taken off before they go out of
    // scope.
    player->loopPointReached.Remove(handle);
}

TEST_F(VideoPlayerTest, PrepareScalesFramesToAGivenTarget) {
    auto target = RenderTexture::Create(120, 160);
    // Set before the prepare, so the player keeps this texture. It is half the clip's size each
    // way, and the pixel count below must follow the target, not the clip.
    player->SetTargetTexture(target);
    ASSERT_NO_THROW(Prepare());
    EXPECT_EQ(player->GetTargetTexture(), target);
    player->Play();
    Frame();
    EXPECT_EQ(target->GetPixels().size(), 120u * 160 * 4);
}

TEST_F(VideoPlayerTest, MissingTruncatedAndForeignSourcesFailTheirPrepareByName) {
    fs::create_directories(temp);
    const fs::path truncated = temp / "Truncated.mp4";
    {
        std::ifstream in(Sample, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The unnamed stream closes at the end of this statement, so the half file is fully
        // written before the player opens it.
        std::ofstream(truncated, std::ios::binary) << bytes.substr(0, bytes.size() / 2);
    }
    const fs::path cases[] = {temp / "Missing.mp4", truncated, "http://localhost:9/clip.mp4",
                              "concat:a.mp4|b.mp4"};
    for (const fs::path& source : cases) {
        // The same player goes through all four sources, so a failed prepare must also leave it
        // able to take the next one.
        player->SetSource(source);
        const std::string error = PrepareError();
        EXPECT_NE(error.find("video '" + source.string() + "'"), std::string::npos) << error;
        EXPECT_FALSE(player->IsPrepared());
    }
}

TEST_F(VideoPlayerTest, PrepareOverItsTimeLimitFailsAndLeavesThePlayerReusable) {
    const std::string error = PrepareError(0.001f);  // a frame is 1/60 s
    EXPECT_NE(error.find("not prepared within"), std::string::npos) << error;
    EXPECT_NE(error.find("Sample.mp4"), std::string::npos) << error;
    EXPECT_FALSE(player->IsPrepared());
    player->Play();  // refused, logged
    EXPECT_FALSE(player->IsPlaying());
    // The source is not set again: the failed attempt keeps it, and the default limit now leaves
    // enough time.
    ASSERT_NO_THROW(Prepare());
    EXPECT_TRUE(player->IsPrepared());
}

TEST_F(VideoPlayerTest, StopEndsPlayingWithoutReportingAnEnd) {
    ASSERT_NO_THROW(Prepare());
    int ends = 0;
    auto handle = player->loopPointReached.Add([&](VideoPlayer&) { ++ends; });
    player->Play();
    for (int i = 0; i < 10; ++i) Frame();
    player->Stop();
    // 10 frames of play use up about 0.17 s of the 2 s clip. 200 more are about 3.3 s, long enough
    // for a wrongly continued playback to reach its end and be counted.
    for (int i = 0; i < 200; ++i) Frame();
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_FALSE(player->IsPrepared());
    EXPECT_EQ(ends, 0);
    player->loopPointReached.Remove(handle);
}

}  // namespace
}  // namespace engine
