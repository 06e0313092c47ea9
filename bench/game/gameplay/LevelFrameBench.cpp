// The level with the most objects (level 190: 201 objects) with real Bullet, on a manual clock of 1/60 s
// frames run as fast as they go: headless with the null renderer, and in a 540x960 window under a private
// Xvfb (software GL) at the low and the high device tier, which is what the player sees. The game starts as
// main() starts it (loading screen, then home) and runs frames until the home takes Play and the first
// frames' warm-ups are done (shaders, glyphs), so the level starts where a player starts it; the change to
// the level is the scene change itself, without the splash's fixed hold that Play adds around it.
// Measured: the wall time from the scene change to the first frame the player can tap, and the cost of the
// start's first, second and slowest frame and the physics step's part of the start; each frame's cost while
// the pile settles and while a player taps three of a kind every few frames, split into the physics step,
// drawing (3D and UI) and everything else on the main thread (game logic, UI layout, tweens, tasks); and the
// process's peak memory at the end (run one benchmark per process for a peak of its own). Figures are
// printed and set as counters.
#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/App.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "game/events/MenuCrownChallenge.h"
#include "game/foundation/ZorvManager.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/MatchObject.h"
#include "game/gameplay/UnderBoxController.h"
#include "game/home/MenuController.h"
#include "game/level_screens/BoostController.h"
#include "game/level_screens/UIGameManager.h"
#include "tests/engine/render/XvfbDisplay.h"
#include "tests/support/QuickServices.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// The whole process's CPU time, every thread's: on a loaded machine it moves less than the wall clock.
double ProcessCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

struct FrameTimes {
    std::vector<double> total, physics, render, awake, cpu;

    static double Median(std::vector<double> v) {
        if (v.empty()) return 0;
        std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
        return v[v.size() / 2];
    }
    static double Percentile95(std::vector<double> v) {
        if (v.empty()) return 0;
        const auto at = v.begin() + static_cast<long>(v.size() * 95 / 100);
        std::nth_element(v.begin(), at, v.end());
        return *at;
    }
    static double Sum(const std::vector<double>& v) {
        double sum = 0;
        for (double x : v) sum += x;
        return sum;
    }
    static double Worst(const std::vector<double>& v) {
        return v.empty() ? 0 : *std::max_element(v.begin(), v.end());
    }
    // The main thread's own work: the frame less the physics step and the drawing.
    std::vector<double> Rest() const {
        std::vector<double> out(total.size());
        for (std::size_t i = 0; i < total.size(); ++i) out[i] = total[i] - physics[i] - render[i];
        return out;
    }
    double Share(const std::vector<double>& part) const {
        double t = 0, p = 0;
        for (std::size_t i = 0; i < total.size(); ++i) t += total[i], p += part[i];
        return t > 0 ? p / t : 0;
    }
    double PhysicsShare() const {
        double t = 0, p = 0;
        for (std::size_t i = 0; i < total.size(); ++i) t += total[i], p += physics[i];
        return t > 0 ? p / t : 0;
    }
};

// Times the physics step and the drawing with hooks made after the runtime's own: at the end of LateUpdate
// (just before the step), after the step in the Physics phase, at the end of TransformSync (after the UI's
// layout, just before drawing) and after the renderer's hook in the Render phase.
class PhaseClock {
  public:
    explicit PhaseClock(engine::FrameLoop& loop) {
        loop.AddHook(engine::FramePhase::LateUpdate, "bench: before physics",
                     [this] { before = Clock::now(); });
        loop.AddHook(engine::FramePhase::Physics, "bench: after physics",
                     [this] { physics = Ms(Clock::now() - before); });
        loop.AddHook(engine::FramePhase::TransformSync, "bench: before render",
                     [this] { before = Clock::now(); });
        loop.AddHook(engine::FramePhase::Render, "bench: after render",
                     [this] { render = Ms(Clock::now() - before); });
    }
    double physics = 0, render = 0;

  private:
    Clock::time_point before;
};

// Where the level is drawn.
enum class Display { Headless, WindowLowTier, WindowHighTier };

// The device tiers' picture settings (the start-up's table).
void ApplyTier(Display display) {
    if (display == Display::Headless) return;
    engine::RenderSettings::renderScale = 1;
    engine::RenderSettings::msaaSamples = 4;
    engine::RenderSettings::shadowDistance = 40;
    if (display == Display::WindowLowTier) {
        engine::RenderSettings::renderScale = 0.75f;
        engine::RenderSettings::msaaSamples = 1;
        engine::RenderSettings::shadowDistance = 0;
    }
}

bool IsSettled() {
    for (const auto& m : GameManager::instance->matchObjects)
        if (m && !m->clicked && m->rigidbody && !m->rigidbody->IsSleeping()) return false;
    return true;
}

// Board objects a player can tap now (the camera's ray reaches them first), by type.
std::map<std::string, std::vector<MatchObject*>> TappableByType() {
    std::map<std::string, std::vector<MatchObject*>> out;
    engine::Camera* camera = engine::Camera::Main();
    engine::PhysicsWorld* physics = engine::PhysicsWorld::Current();
    for (const auto& ref : GameManager::instance->matchObjects) {
        MatchObject* m = ref.Get();
        if (!m || m->clicked || !m->GetGameObject().IsActiveInHierarchy()) continue;
        engine::Vector3 s = camera->WorldToScreenPoint(m->GetTransform().GetPosition());
        auto hit = physics->Raycast(camera->ScreenPointToRay({s.x, s.y}));
        if (hit && hit->rigidbody && &hit->rigidbody->GetGameObject() == &m->GetGameObject())
            out[m->type].push_back(m);
    }
    return out;
}

void Level190(benchmark::State& state, Display display) {
    const char* const names[] = {"headless", "window, low tier", "window, high tier"};
    const char* const name = names[static_cast<int>(display)];
    std::unique_ptr<engine::test::XvfbDisplay> xvfb;
    if (display != Display::Headless) {
        xvfb = std::make_unique<engine::test::XvfbDisplay>();
        if (!xvfb->IsReady()) {
            state.SkipWithError("Xvfb is not available");
            return;
        }
    }
    for (auto _ : state) {
        engine::Log::SetQuiet(true);
        const auto dataDir =
            std::filesystem::temp_directory_path() / ("zorv-bench-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dataDir);
        quick_services::Write(dataDir);
        {
            // The home's one-time introductions are not an idle home.
            engine::PreferenceStore prefs(dataDir / "prefs.db");
            prefs.SetInt(MenuCrownChallenge::ShowTutCrownKey, 1);
            prefs.SetInt(MenuController::kRateUsKey, 1);
            prefs.SetInt("FIRST_LEVEL_10_LEVEL_RACE", 1);
        }
        app::AppOptions o;
        o.headless = display == Display::Headless;
        o.fixedDt = 1.0 / 60.0;
        o.seed = 190;
        o.dataDir = dataDir.string();
        o.level = 190;
        app::App game(o);
        if (display != Display::Headless && !game.GetRenderer()) {
            state.SkipWithError("no window");
            return;
        }
        ApplyTier(display);
        PhaseClock phases(game.Loop());
        engine::Input::Reset();

        game.EnterFirstScene();
        auto homeTakesPlay = [] {
            const MenuController* menu = MenuController::Instance();
            return menu && menu->CanPlayGame && !ZorvManager::Instance->IsSplashActive();
        };
        int homeFrames = 0;
        for (; homeFrames < 3000 && !(homeTakesPlay() && game.IsWarmedUp()); ++homeFrames) {
            game.RunFrames(1);
            ApplyTier(display);  // over the one the game detects for this machine, once it has
        }
        if (!homeTakesPlay() || !game.IsWarmedUp()) {
            state.SkipWithError("the home scene did not come up");
            return;
        }

        // The scene change to the first frame that takes a tap.
        const Clock::time_point changed = Clock::now();
        game.Scenes().LoadScene("GamePlay");
        int startFrames = 0;
        FrameTimes start;
        while (!(GameManager::instance && GameManager::instance->IsPlayStarted()) && startFrames < 600) {
            const Clock::time_point t0 = Clock::now();
            game.RunFrames(1);
            start.total.push_back(Ms(Clock::now() - t0));
            start.physics.push_back(phases.physics);
            start.render.push_back(phases.render);
            ++startFrames;
        }
        const double firstTapMs = Ms(Clock::now() - changed);
        const std::size_t slowest = static_cast<std::size_t>(
            std::max_element(start.total.begin(), start.total.end()) - start.total.begin());
        auto startFrame = [&](std::size_t i) {
            return i < start.total.size() ? fmt::format("{:.1f} ms (physics {:.1f}, drawing {:.1f})",
                                                        start.total[i], start.physics[i], start.render[i])
                                          : std::string("none");
        };
        const std::size_t objects = GameManager::instance ? GameManager::instance->matchObjects.size() +
                                                                GameManager::instance->specialObjects.size()
                                                          : 0;

        auto frame = [&](FrameTimes& into) {
            const Clock::time_point t0 = Clock::now();
            const double cpu0 = ProcessCpuMs();
            game.RunFrames(1);
            into.total.push_back(Ms(Clock::now() - t0));
            into.cpu.push_back(ProcessCpuMs() - cpu0);
            into.physics.push_back(phases.physics);
            into.render.push_back(phases.render);
            into.awake.push_back(static_cast<double>(std::count_if(
                GameManager::instance->matchObjects.begin(), GameManager::instance->matchObjects.end(),
                [](const auto& m) { return m && m->rigidbody && !m->rigidbody->IsSleeping(); })));
        };
        FrameTimes settle, play;
        for (int i = 0; i < 900 && !IsSettled(); ++i) frame(settle);
        // $ZORV_BENCH_SCREENSHOT_DIR keeps a picture of the settled board for each tier.
        const char* shots = std::getenv("ZORV_BENCH_SCREENSHOT_DIR");
        if (shots && *shots && display != Display::Headless)
            game.GetRenderer()->SaveScreenshot(
                fmt::format("{}/level190-{}.png", shots, display == Display::WindowLowTier ? "low" : "high"));

        // Play: a tap every 12 frames for 20 seconds of game time. A type waiting in the bar comes first when
        // enough of it is in reach to make three; a new type only with room for three, so the bar keeps
        // merging.
        int taps = 0;
        auto ended = [] {
            return GameFlags::isEndGame || UIGameManager::instance->GetShownEndGame().has_value();
        };
        for (int i = 0; i < 1200 && !ended(); ++i) {
            if (i % 12 == 0) {
                auto byType = TappableByType();
                const UnderBoxController& bar = *UnderBoxController::instance;
                std::map<std::string, int> waiting;
                for (const auto& m : bar.listMatchObject)
                    if (m) ++waiting[m->type];
                const int room = bar.MaxSlot - static_cast<int>(bar.listMatchObject.size());
                const MatchObject* pick = nullptr;
                std::size_t most = 0;
                for (const auto& [type, objects] : byType) {
                    const int have = waiting.count(type) ? waiting[type] : 0;
                    const int need = 3 - have % 3;
                    if (static_cast<int>(objects.size()) < need || room < need) continue;
                    if (have > 0) {
                        pick = objects.front();
                        break;
                    }
                    if (objects.size() > most) most = objects.size(), pick = objects.front();
                }
                if (pick) {
                    engine::Vector3 s =
                        engine::Camera::Main()->WorldToScreenPoint(pick->GetTransform().GetPosition());
                    engine::Input::QueueTap({s.x, s.y});
                    ++taps;
                }
            }
            frame(play);
        }
        // The fan: every free body gets its upward impulse at once, the heaviest step the pile takes.
        FrameTimes fan;
        if (BoostController* boosts = BoostController::instance.Get()) {
            boosts->UseFan().Forget();
            for (int i = 0; i < 60; ++i) frame(fan);
        }
        const int inBar = UnderBoxController::instance
                              ? static_cast<int>(UnderBoxController::instance->listMatchObject.size())
                              : -1;

        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        const double peakMb = static_cast<double>(usage.ru_maxrss) / 1024.0;

        state.counters["objects"] = static_cast<double>(objects);
        state.counters["first_tap_ms"] = firstTapMs;
        state.counters["start_physics_ms"] = FrameTimes::Sum(start.physics);
        state.counters["start_first_frame_ms"] = start.total.empty() ? 0 : start.total.front();
        state.counters["start_second_frame_ms"] = start.total.size() < 2 ? 0 : start.total[1];
        state.counters["start_worst_frame_ms"] = FrameTimes::Worst(start.total);
        state.counters["settle_median_ms"] = FrameTimes::Median(settle.total);
        state.counters["settle_p95_ms"] = FrameTimes::Percentile95(settle.total);
        state.counters["play_median_ms"] = FrameTimes::Median(play.total);
        state.counters["play_p95_ms"] = FrameTimes::Percentile95(play.total);
        state.counters["play_worst_ms"] = FrameTimes::Worst(play.total);
        state.counters["play_cpu_median_ms"] = FrameTimes::Median(play.cpu);
        state.counters["play_physics_share"] = play.Share(play.physics);
        state.counters["play_render_share"] = play.Share(play.render);
        state.counters["logic_median_ms"] = FrameTimes::Median(play.Rest());
        state.counters["peak_rss_mb"] = peakMb;
        state.counters["fan_physics_worst_ms"] = FrameTimes::Worst(fan.physics);
        const engine::RenderStats& drawn = game.GetRenderer()->GetStats();
        auto line = [](const char* what, const FrameTimes& t) {
            return fmt::format(
                "  {}: {} frames, median {:.2f} ms, 95th percentile {:.2f} ms, worst {:.2f} ms; physics "
                "{:.0f}%, "
                "drawing {:.0f}%, logic and UI {:.0f}% (median {:.2f} ms); CPU of all threads median {:.2f} "
                "ms\n",
                what, t.total.size(), FrameTimes::Median(t.total), FrameTimes::Percentile95(t.total),
                FrameTimes::Worst(t.total), t.Share(t.physics) * 100, t.Share(t.render) * 100,
                t.Share(t.Rest()) * 100, FrameTimes::Median(t.Rest()), FrameTimes::Median(t.cpu));
        };
        fmt::print(
            "level 190, {}: home up and warmed after {} frames; {} objects; first tap {:.1f} ms after the "
            "scene change ({} frames, physics {:.1f} ms of them)\n"
            "  start: first frame {}, second {}, slowest (frame {}) {}\n{}{}"
            "  {} taps, {} in the bar at the end{}; bodies awake while playing: median {}\n"
            "  fan: physics step median {:.2f} ms, worst {:.2f} ms over the {} frames after it\n"
            "  last frame: {} triangles, {} draw calls, 3D at {}x{} with {}x MSAA\n"
            "  peak memory {:.1f} MB\n",
            name, homeFrames, objects, firstTapMs, startFrames, FrameTimes::Sum(start.physics), startFrame(0),
            startFrame(1), slowest, startFrame(slowest), line("settling", settle), line("playing ", play),
            taps, inBar, ended() ? " (the level ended)" : "", FrameTimes::Median(play.awake),
            FrameTimes::Median(fan.physics), FrameTimes::Worst(fan.physics), fan.physics.size(),
            drawn.triangles, drawn.drawCalls, drawn.sceneWidth, drawn.sceneHeight, drawn.sceneSamples,
            peakMb);
        std::filesystem::remove_all(dataDir);
        engine::RenderSettings::Reset();
        engine::Log::SetQuiet(false);
    }
}
void BM_Level190Headless(benchmark::State& state) {
    Level190(state, Display::Headless);
}
void BM_Level190WindowLowTier(benchmark::State& state) {
    Level190(state, Display::WindowLowTier);
}
void BM_Level190WindowHighTier(benchmark::State& state) {
    Level190(state, Display::WindowHighTier);
}
BENCHMARK(BM_Level190Headless)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Level190WindowLowTier)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Level190WindowHighTier)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
