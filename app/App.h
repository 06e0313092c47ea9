#pragma once
// The whole game runtime for one process: clock, frame loop, engine modules and the preference store, built
// from the command-line options. main() makes one and runs it; integration tests make one headless and step
// it frame by frame.
#include <memory>
#include <string>

#include "app/AppOptions.h"
#include "app/PhysicsPicker.h"
#include "engine/assets/AssetSystem.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Clock.h"
#include "engine/core/FrameLoop.h"
#include "engine/input/InputSystem.h"
#include "engine/l10n/Localization.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/scene/SceneManager.h"
#include "engine/task/TaskScheduler.h"
#include "engine/text/GlyphWarmUp.h"
#include "engine/tween/TweenRunner.h"
#include "engine/ui/UiRenderPass.h"
#include "engine/ui/UiSystem.h"
#include "platform/services/HeadlessAdPresenter.h"
#include "platform/services/HeadlessModalPresenter.h"
#include "platform/services/Services.h"

namespace app {

class App {
  public:
    explicit App(const AppOptions& options);
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // Runs frames until quit is requested or --quit-after-frames is reached; returns the exit status
    // (non-zero at once when start-up failed, as without a display).
    int Run();
    // Loads the start scene; one entered directly (not "Loading") gets the long-lived managers and opens
    // behind the splash.
    void EnterFirstScene();
    void RunFrames(int count);
    // The renderer's shaders are built and the language's glyphs laid out: what the first frames do ahead
    // of the screens that need them.
    bool IsWarmedUp() const;

    const AppOptions& Options() const { return options; }
    engine::FrameLoop& Loop() { return *loop; }
    engine::SceneManager& Scenes() { return *scenes; }
    engine::PreferenceStore& Prefs() { return *prefs; }
    engine::AssetSystem& Assets() { return *assets; }
    engine::Renderer* GetRenderer() { return renderer.get(); }

  private:
    bool OpenDisplay();
    void PaceFrame();
    // From the second frame on, a few milliseconds a frame: lays out the language's texts so the screens'
    // glyphs are in the atlas before their first frames; removes its hook when done.
    void WarmGlyphs();

    AppOptions options;
    int startStatus = 0;
    // Declared in the order they are made; they go in reverse, so the scenes' components leave while the
    // renderer, physics and audio they registered with still exist.
    std::unique_ptr<engine::Clock> clock;
    std::unique_ptr<engine::FrameLoop> loop;
    std::unique_ptr<engine::TaskScheduler> tasks;
    std::unique_ptr<engine::PreferenceStore> prefs;
    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::Renderer> renderer;
    std::unique_ptr<engine::PhysicsWorld> physics;
    std::unique_ptr<PhysicsPicker> picker;
    std::unique_ptr<engine::AudioDevice> audio;
    // What the simulated services show: drawn by the UI, or with --headless answered at once (adverts
    // close when their countdown ends, dialogs accept). They outlive the services.
    std::unique_ptr<platform::AdPresenter> adPresenter;
    std::unique_ptr<platform::ModalPresenter> modalPresenter;
    std::unique_ptr<platform::Services> services;
    std::unique_ptr<engine::SceneManager> scenes;
    std::unique_ptr<engine::TweenRunner> tweens;
    std::unique_ptr<engine::AssetSystem> assets;
    std::unique_ptr<engine::Localization> l10n;    // outlives the scenes, whose texts unsubscribe from it
    std::unique_ptr<engine::UiSystem> ui;          // before input, so UI events run before 3D picking
    std::unique_ptr<engine::UiRenderPass> uiPass;  // the GL renderer's overlay; none when headless
    std::unique_ptr<engine::InputSystem> input;
    std::unique_ptr<engine::GlyphWarmUp> glyphWarmUp;
    engine::FrameLoop::HookId glyphHook = 0;
    bool glyphFrameSeen = false;
};

}  // namespace app
