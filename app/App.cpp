/*
 * Builds one run of the game and drives it to its exit status. The constructor makes the clock,
 * the frame loop and the modules that hook into it, in the order they depend on one another, and
 * stops early when no display can be opened. Run then either returns that failure or enters the
 * start scene and steps the loop until a quit request, a quit signal or the frame limit. Setup and
 * teardown mirror each other: the modules that reach into scenes are made last and taken down
 * first.
 */
#include "app/App.h"

#include <chrono>
#include <filesystem>
#include <thread>

#include "app/GameScenes.h"
#include "app/LongLivedManagers.h"
#include "app/QuitSignals.h"
#include "engine/audio/AudioAssets.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/NullRenderer.h"
#include "engine/skeleton/SkeletonAssets.h"
#include "engine/system/ApplicationPaths.h"
#include "engine/ui/SpriteAssets.h"
#include "game/foundation/Configs.h"
#include "game/foundation/ZorvManager.h"
#include "platform/services/DesktopDeviceInfo.h"
#include "platform/ui/OverlayKit.h"
#include "platform/ui/UiAdPresenter.h"
#include "platform/ui/UiModalPresenter.h"
#ifdef ZORV_DEBUG_TOOLS
#include "game/debug/DebugPanel.h"
#include "game/debug/DebugTool.h"
#endif

namespace app {

namespace {
// Frames a directly entered scene waits for its texts; the tables are small files read on a worker.
constexpr int kLocaleFramesBound = 300;
}  // namespace

// When OpenDisplay fails, the constructor returns with scenes, assets and the later modules still
// null, so Scenes() and Assets() may be used only after a successful start. Run checks startStatus
// before it touches any of them.
App::App(const AppOptions& opts) : options(opts) {
    if (options.dataDir.empty()) options.dataDir = DefaultDataDir();
    if (options.assetsDir.empty()) options.assetsDir = engine::AssetCatalog::DefaultRoot().string();
    // The error_code overload reports a failure instead of throwing, so an unwritable folder is
    // logged and the start goes on.
    std::error_code ec;
    std::filesystem::create_directories(options.dataDir, ec);
    if (ec) engine::Log::Format("App: cannot create the data folder '{}': {}", options.dataDir, ec.message());
    if (!engine::Log::SetFile(options.dataDir + "/zorv.log"))
        engine::Log::Format("App: cannot open the log file in '{}'", options.dataDir);
    engine::ApplicationPaths::Set(options.assetsDir, options.dataDir);

    std::uint64_t seed = options.seed.value_or(
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    engine::Random::Seed(seed);
    // The logged value can be given back as --seed to start the generator from the same state.
    engine::Log::Format("zorv: seed {}", seed);

    engine::RealClock realClock;
    if (options.fixedDt) {
        // A manual clock still starts at today's date, so day counting behaves as in play.
        std::int64_t utc = realClock.UtcEpochSeconds();
        // The last argument is the local offset from UTC in seconds, 7200 for a place two hours
        // ahead.
        clock =
            std::make_unique<engine::ManualClock>(*options.fixedDt, utc, realClock.LocalEpochSeconds() - utc);
    } else {
        clock = std::make_unique<engine::RealClock>();
    }
    loop = std::make_unique<engine::FrameLoop>(*clock);
    tasks = std::make_unique<engine::TaskScheduler>();
    tasks->Install(*loop);

    prefs = std::make_unique<engine::PreferenceStore>(std::filesystem::path(options.dataDir) / "prefs.db");
    // Installs a plain pointer to the store for global use; the destructor replaces it with null
    // before the store itself is destroyed.
    engine::Prefs::Install(prefs.get());

    if (!OpenDisplay()) return;
    renderer->Install(*loop);
    physics = std::make_unique<engine::PhysicsWorld>(*loop);
    picker = std::make_unique<PhysicsPicker>();
    audio = engine::AudioDevice::Create(options.headless);
    audio->AttachTo(*loop);
    engine::AudioAssets::RegisterLoaders();
    engine::SpriteAssets::RegisterLoaders();
    engine::SkeletonAssets::RegisterLoaders();
    if (options.headless) {
        adPresenter = std::make_unique<platform::HeadlessAdPresenter>(true);
        modalPresenter = std::make_unique<platform::HeadlessModalPresenter>(
            platform::HeadlessModalPresenter::Mode::Accept);
    } else {
        adPresenter = std::make_unique<platform::UiAdPresenter>(*loop);
        modalPresenter = std::make_unique<platform::UiModalPresenter>();
    }
    // Handed over by pointer and read again after the call, so what Simulated writes there reaches
    // Configs below.
    platform::ServiceSettings serviceSettings;
    services = std::make_unique<platform::Services>(platform::Services::Simulated(
        options.dataDir, options.assetsDir, *clock, *adPresenter, *modalPresenter, &serviceSettings));
    services->Install(*loop, *clock);
    // Headless runs have no window to ask, and a device info of another type than the desktop one
    // is left as it is.
    if (window)
        if (auto* device = dynamic_cast<platform::DesktopDeviceInfo*>(&services->GetDeviceInfo()))
            device->SetGlVersion(window->GetGlVersion(), window->GetGlRenderer());
    Configs::ironsource_app_key = serviceSettings.keys.advertAppKey;

    scenes = std::make_unique<engine::SceneManager>(*loop);
    tweens = std::make_unique<engine::TweenRunner>(*loop, scenes.get());
    assets = std::make_unique<engine::AssetSystem>(*scenes, options.assetsDir);
    l10n = std::make_unique<engine::Localization>();
    // The loading scene applies the player's language; a scene started directly reads the stored one.
    {
        const std::string language = Configs::CurrentLanguage;
        const int locale = engine::Localization::IndexOf(language);
        // A negative index, for a language the tables do not know, falls back to English. Nothing
        // waits on the task here; EnterFirstScene and WarmGlyphs poll IsReady instead.
        l10n->SelectLocaleAsync(locale < 0 ? engine::Localization::IndexOf("en") : locale).Forget();
    }
    ui = std::make_unique<engine::UiSystem>(*loop);
    // With the null renderer the cast gives null and no overlay pass is made.
    if (auto* gl = dynamic_cast<engine::GlRenderer*>(renderer.get())) {
        uiPass = std::make_unique<engine::UiRenderPass>();
        gl->SetOverlay(
            [this](int width, int height, const engine::GlRenderer::TextureName& textureName) {
                // The destructor resets ui while the renderer, which holds this callback, is still
                // alive, hence the test.
                if (ui) uiPass->Draw(*ui, width, height, textureName);
            },
            [this] { return ui && !ui->GetWorldTextList().batches.empty(); });
        gl->SetOverlayWarmUp([this](const std::vector<std::shared_ptr<engine::Texture>>& textures, int width,
                                    int height, const engine::GlRenderer::TextureName& textureName) {
            uiPass->WarmUp(textures, width, height, textureName);
        });
    }
    input = std::make_unique<engine::InputSystem>(*loop, window.get());
    // Headless runs show no text, so nothing is waiting on their glyphs.
    if (window)
        glyphHook = loop->AddHook(engine::FramePhase::Routines, "glyph warm-up", [this] { WarmGlyphs(); });
    // main() has held the level against the records (CheckStartOptions), so it fits an int.
    if (options.level) Configs::LevelIndex = static_cast<int>(*options.level - 1);
    RegisterGameScenes(*scenes);

    // The signals are only polled by Run between frames; RunFrames does not look at them.
    InstallQuitSignals();
}

// These resets run ahead of the members' own destruction, so the loop, renderer, physics, audio,
// services and localization are all still there while the scenes go.
App::~App() {
    // Scenes first, while everything their components registered with is alive.
    input.reset();
    ui.reset();
    assets.reset();
    tweens.reset();
    scenes.reset();
    // Cleared after the scenes are gone, so component teardown still finds the store installed.
    engine::Prefs::Install(nullptr);
    engine::Log::SetFile("");
}

// The window comes first because the GL renderer is made for it. Both steps report through the
// same error text, and a failure of either sets the status that Run returns.
bool App::OpenDisplay() {
    if (options.headless) {
        renderer = std::make_unique<engine::NullRenderer>();
        return true;
    }
    std::string error;
    window = engine::Window::Create(engine::WindowDef{}, error);
    if (window) {
        renderer = engine::GlRenderer::Create(*window, engine::GlRendererDef{}, error);
        if (renderer) return true;
    }
    engine::Log::Format("zorv: {}", error);
    startStatus = engine::Window::NoDisplayExitStatus;
    return false;
}

// Runs as a loop hook. The first call only notes that a frame has passed, and later calls return
// until the language's tables are ready, so the texts are collected once and complete.
void App::WarmGlyphs() {
    if (!glyphFrameSeen || !l10n->IsReady()) {
        glyphFrameSeen = true;
        return;
    }
    if (!glyphWarmUp) {
        std::vector<std::string> texts = l10n->AllTexts();
        // The digits are added in case the tables' texts do not contain them all.
        texts.push_back("0123456789");
        glyphWarmUp = std::make_unique<engine::GlyphWarmUp>(std::move(texts));
    }
    // Four milliseconds is about a quarter of a 60 Hz frame. Once Step reports the end, glyphHook
    // goes back to 0, which is what IsWarmedUp reads as done.
    if (glyphWarmUp->Step(std::chrono::milliseconds(4))) {
        loop->RemoveHook(glyphHook);
        glyphHook = 0;
        glyphWarmUp.reset();
    }
}

// A headless run never adds the glyph hook, so there only the renderer decides.
bool App::IsWarmedUp() const {
    return (!renderer || renderer->IsWarmedUp()) && glyphHook == 0;
}

void App::PaceFrame() {
    // Without a display to wait on, a real-time run would spin; hold it near 60 frames a second.
    if (options.fixedDt || !options.headless) return;
    static auto next = std::chrono::steady_clock::now();
    // The deadline moves by a fixed step, so the frame's own work comes out of the wait: after 5
    // ms of work the sleep is about 11.7 ms.
    next += std::chrono::microseconds(16667);
    auto now = std::chrono::steady_clock::now();
    // When a frame overran its deadline, the schedule restarts from now; otherwise a 100 ms stall
    // would be followed by a burst of unpaced frames.
    if (next > now)
        std::this_thread::sleep_until(next);
    else
        next = now;
}

void App::RunFrames(int count) {
    for (int i = 0; i < count && !loop->IsQuitRequested(); ++i) loop->RunFrame();
}

// The wait for the texts is bounded: after kLocaleFramesBound frames the scene loads whether they
// are ready or not. Frames run here do not count towards --quit-after-frames.
void App::EnterFirstScene() {
    // A scene entered directly lays its texts out as it starts: its language's tables come first.
    if (options.scene != "Loading")
        for (int i = 0; i < kLocaleFramesBound && !l10n->IsReady() && !loop->IsQuitRequested(); ++i)
            loop->RunFrame();
    scenes->LoadSceneImmediate(options.scene);
#ifdef ZORV_DEBUG_TOOLS
    DebugPanel::Build();
    DebugTool::quit = [this] { loop->RequestQuit(); };
    platform::OverlayKit::EnsureEventSystem();
#endif
    if (options.scene == "Loading") return;
    // A scene entered directly finds the services the loading scene would have left, and opens behind the
    // splash as after a change.
    LongLivedManagers::Build();
    if (ZorvManager* overlay = ZorvManager::Instance.Get())
        if (overlay->changeSceneSplash) overlay->changeSceneSplash->Cover();
}

// Exit statuses: the start-up failure's own, 2 for an unknown scene, 1 when the screenshot cannot
// be saved, otherwise 0.
int App::Run() {
    if (startStatus != 0) return startStatus;
    if (!scenes->HasScene(options.scene)) {
        engine::Log::Format("zorv: unknown scene '{}'", options.scene);
        return 2;
    }
    EnterFirstScene();
    std::int64_t frames = 0;
    while (!loop->IsQuitRequested() && !IsQuitSignalled()) {
        // Tested before the frame runs, so a limit of 0 runs none and a limit of 3 runs exactly
        // three.
        if (options.quitAfterFrames && frames >= *options.quitAfterFrames) break;
        loop->RunFrame();
        ++frames;
        PaceFrame();
    }
    if (!options.screenshotPath.empty() && !renderer->SaveScreenshot(options.screenshotPath)) return 1;
    return 0;
}

}  // namespace app
