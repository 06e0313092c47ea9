// The cold start of the game: a fresh data folder, a new runtime (window, GL context, services, assets,
// preference file), then frames until the loading screen's first frame is on screen, until that frame is
// done (the renderer builds its shaders behind it) and until the first frame of "Menu" with the loading
// screen gone, and the cost of the first frame that draws "Menu". Headless with the null renderer, and in a
// 540x960 window under a private Xvfb (software GL). Frames run on a manual 1/60 s clock as fast as they go,
// so the loading bar's three seconds (a floor, not work) cost only their 180 frames; the simulated services
// answer at once, so their made-up delays are not counted either. Figures are printed and set as counters
// (milliseconds).
#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include "app/App.h"
#include "engine/core/Log.h"
#include "game/foundation/Configs.h"
#include "game/foundation/LoadingController.h"
#include "tests/engine/render/XvfbDisplay.h"
#include "tests/support/QuickServices.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

std::filesystem::path FreshDataDir() {
    static int counter = 0;
    auto dir = std::filesystem::temp_directory_path() /
               ("zorv-coldstart-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
    std::filesystem::remove_all(dir);
    quick_services::Write(dir);
    return dir;
}

void ColdStart(benchmark::State& state) {
    const bool headless = state.range(0) == 0;
    std::unique_ptr<engine::test::XvfbDisplay> xvfb;
    if (!headless) {
        xvfb = std::make_unique<engine::test::XvfbDisplay>();
        if (!xvfb->IsReady()) {
            state.SkipWithError("Xvfb is not available");
            return;
        }
    }
    engine::Log::SetQuiet(true);
    double shown = 0, firstFrame = 0, menu = 0, menuFirstFrame = 0;
    int frames = 0;
    for (auto _ : state) {
        const std::filesystem::path dir = FreshDataDir();
        Configs::isCMPDone = false;
        app::AppOptions o;
        o.headless = headless;
        o.fixedDt = 1.0 / 60.0;
        o.seed = 3;
        o.dataDir = dir.string();
        const Clock::time_point start = Clock::now();
        {
            app::App game(o);
            if (!headless && !game.GetRenderer()) {
                state.SkipWithError("no window");
                break;
            }
            // After the renderer's own hook: the picture has just been handed to the window.
            bool shownOnce = false;
            game.Loop().AddHook(engine::FramePhase::Render, "bench: first frame shown", [&] {
                if (!shownOnce) shown = Ms(Clock::now() - start);
                shownOnce = true;
            });
            game.EnterFirstScene();
            game.RunFrames(1);
            firstFrame = Ms(Clock::now() - start);
            frames = 1;
            // The first frame that draws "Menu" is the one after the frame that loaded it.
            auto menuFrame = [&] {
                const bool inMenu = game.Scenes().GetActiveScene().GetName() == "Menu";
                const Clock::time_point t0 = Clock::now();
                game.RunFrames(1);
                if (inMenu && menuFirstFrame < 0) menuFirstFrame = Ms(Clock::now() - t0);
            };
            menuFirstFrame = -1;
            while (frames < 2000 &&
                   !(game.Scenes().GetActiveScene().GetName() == "Menu" && !LoadingController::instance)) {
                menuFrame();
                ++frames;
            }
            menu = Ms(Clock::now() - start);
            if (menuFirstFrame < 0) menuFrame();
        }
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    engine::Log::SetQuiet(false);
    state.counters["first_frame_shown_ms"] = shown;
    state.counters["first_frame_ms"] = firstFrame;
    state.counters["menu_ms"] = menu;
    state.counters["frames_to_menu"] = frames;
    state.counters["menu_first_frame_ms"] = menuFirstFrame;
    fmt::print(
        "{}: loading screen on screen after {:.1f} ms, its frame done after {:.1f} ms; Menu after {:.1f} ms "
        "({} frames, the fill's 3 s excluded), its first frame {:.1f} ms\n",
        headless ? "headless" : "window", shown, firstFrame, menu, frames, menuFirstFrame);
}

}  // namespace

BENCHMARK(ColdStart)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);
