// The home scene with the largest chapter scene: from entering "Menu" (a new runtime at level 65, the
// second chapter's last, nothing pending) to the first frame on which Play is taken, and the main-thread
// time of an idle home frame after it. Every chapter scene holds five story objects and the same background
// skeleton; the second's heroine has the most skin stages and wears as many attachments as any, and four of
// its objects are in at that level. Headless with the null renderer on a manual 1/60 s clock, so the flow's
// fixed waits and the splash cost only their frames. Figures are printed and set as counters (milliseconds).
#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>

#include "app/App.h"
#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/events/MenuCrownChallenge.h"
#include "game/foundation/Configs.h"
#include "game/home/MenuController.h"
#include "tests/support/QuickServices.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

void HomeScene(benchmark::State& state) {
    engine::Log::SetQuiet(true);
    const auto dir =
        std::filesystem::temp_directory_path() / ("zorv-home-bench-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    quick_services::Write(dir);
    // The crown challenge introduces itself once, at its first visit, which is not an idle home.
    engine::PreferenceStore(dir / "prefs.db").SetInt(MenuCrownChallenge::ShowTutCrownKey, 1);
    double toPlay = 0, idleFrame = 0;
    int frames = 0;
    for (auto _ : state) {
        app::AppOptions o;
        o.headless = true;
        o.fixedDt = 1.0 / 60.0;
        o.seed = 3;
        o.dataDir = dir.string();
        o.scene = "Menu";
        o.level = 65;
        const Clock::time_point start = Clock::now();
        app::App game(o);
        game.EnterFirstScene();
        frames = 0;
        while (frames < 2000 && !(MenuController::Instance() && MenuController::Instance()->CanPlayGame)) {
            game.RunFrames(1);
            ++frames;
        }
        toPlay = Ms(Clock::now() - start);
        constexpr int kIdle = 600;
        const Clock::time_point idle = Clock::now();
        game.RunFrames(kIdle);
        idleFrame = Ms(Clock::now() - idle) / kIdle;
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    engine::Log::SetQuiet(false);
    state.counters["to_play_ms"] = toPlay;
    state.counters["frames_to_play"] = frames;
    state.counters["idle_frame_ms"] = idleFrame;
    fmt::print("home: Play taken after {:.1f} ms ({} frames); idle frame {:.3f} ms\n", toPlay, frames,
               idleFrame);
}

}  // namespace

BENCHMARK(HomeScene)->Iterations(1)->Unit(benchmark::kMillisecond);
