// The main thread's frame cost while a 1214x1620 video plays at 30 fps (the chapter video's size): frames
// are paced at 60 a second so the worker decodes as it would in the game; only the frame itself is timed.
// The target is under 1 ms a frame. Headless: the texture upload belongs to rendering, not to decoding.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <chrono>
#include <filesystem>
#include <thread>

#include "engine/core/Clock.h"
#include "engine/core/FrameLoop.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/task/TaskScheduler.h"
#include "engine/video/VideoPlayer.h"
#include "tools/videos/VideoEncoder.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

void BM_MainThreadFrameWhileA1214x1620VideoPlays(benchmark::State& bench) {
    const fs::path dir = fs::temp_directory_path() / ("video-bench-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string file = (dir / "Chapter.mp4").string();
    const ClipFormat clip{.width = 1214, .height = 1620, .fps = 30, .frames = 150, .preset = "ultrafast"};
    std::string error;
    if (!VideoEncoder::Write(
            file, clip, [&](int i, auto& rgba) { PaintSampleFrame(clip, i, rgba); }, error)) {
        bench.SkipWithError(error.c_str());
        return;
    }
    engine::ManualClock clock{1.0 / 60.0};
    engine::FrameLoop loop{clock};
    engine::TaskScheduler scheduler;
    scheduler.Install(loop);
    engine::SceneManager scenes{loop};
    scenes.RegisterScene("Video", [](engine::Scene&) {});
    scenes.LoadSceneImmediate("Video");
    auto& player = engine::GameObject::Create("Player").AddComponent<engine::VideoPlayer>();
    player.SetSource(file);
    auto prepare = player.PrepareAsync();
    while (!prepare.IsDone()) {
        loop.RunFrame();
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
    prepare.Result();
    player.Play();

    double worst = 0;
    for (auto _ : bench) {
        const auto start = Clock::now();
        loop.RunFrame();
        const auto end = Clock::now();
        const double seconds = std::chrono::duration<double>(end - start).count();
        bench.SetIterationTime(seconds);
        worst = std::max(worst, seconds);
        std::this_thread::sleep_until(start + std::chrono::microseconds(16667));
    }
    bench.counters["worst_ms"] = worst * 1000;
    bench.counters["frames_shown"] = static_cast<double>(player.GetFramesShown());
    player.Stop();
    fs::remove_all(dir);
}
// 240 frames at 60 a second: 4 s, while the 5 s video plays.
BENCHMARK(BM_MainThreadFrameWhileA1214x1620VideoPlays)
    ->UseManualTime()
    ->Iterations(240)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
