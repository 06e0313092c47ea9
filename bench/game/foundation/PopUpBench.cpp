// A popup in the game's look (PopUpShell: backdrop, panel, ribbon, title, close button, two pill buttons)
// opened through UiManager and closed with destroy, 100 times, headless with the manual clock. Prints and
// counts the main-thread time of one open (the call plus the frames until the popup exists: the template
// is a builder, so nothing is read from disk) and what is left after the 100th close against after the
// first: live objects, loaded assets, instances by address and resident memory.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

#include "engine/assets/AssetSystem.h"
#include "engine/core/Clock.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/render/Screen.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneManager.h"
#include "engine/task/TaskScheduler.h"
#include "engine/tween/TweenRunner.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteAssets.h"
#include "engine/ui/UiSystem.h"
#include "game/foundation/PopUpAnimation.h"
#include "game/foundation/PopUpShell.h"
#include "game/foundation/UiManager.h"

namespace {

long ResidentKb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * 4;
}

struct Runtime {
    engine::ManualClock clock{1.0 / 60.0};
    engine::FrameLoop loop{clock};
    engine::TaskScheduler tasks;
    engine::SceneManager scenes{loop};
    engine::TweenRunner tweens{loop, &scenes};
    engine::UiSystem ui{loop};
    std::unique_ptr<engine::AssetSystem> assets;
    engine::Ref<UiManager> manager;

    Runtime() {
        engine::Log::SetQuiet(true);
        engine::Screen::SetSize(540, 960);
        tasks.Install(loop);
        engine::SpriteAssets::RegisterLoaders();
        scenes.RegisterScene("Bench", [](engine::Scene&) {});
        scenes.LoadSceneImmediate("Bench");
        assets = std::make_unique<engine::AssetSystem>(scenes, std::string(ZORV_SOURCE_DIR) + "/assets");
        assets->Catalog().RegisterPrefab("Assets/ZorvResources/UI/Setting/SettingsPopup.prefab", [] {
            PopUpShell shell = PopUpShell::Build("SettingsPopup", "Settings", {860, 1100});
            engine::Transform& body = shell.body->GetTransform();
            PopUpShell::PillButton("BtnOk", body, UiSprites::ButtonGreen, "OK", {0, -200}, {420, 130});
            PopUpShell::PillButton("BtnRate", body, UiSprites::ButtonBlue, "Rate us", {0, -360}, {420, 130});
            return std::move(shell.root);
        });
        manager = engine::GameObject::Create("UiManager").AddComponent<UiManager>();
        loop.RunFrame();
    }
    ~Runtime() { assets.reset(); }

    // Frames of the open, until the popup exists; returns its main-thread seconds.
    double Open() {
        const auto start = std::chrono::steady_clock::now();
        auto task = manager->LoadSetting();
        while (!task.IsDone()) loop.RunFrame();
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        task.Result();
        return seconds;
    }
    void ShowThenClose() {
        for (int i = 0; i < 20; ++i) loop.RunFrame();
        PopUpAnimation* popup = scenes.FindObjectOfType<PopUpAnimation>();
        if (popup) popup->ClosePopUp(true);
        for (int i = 0; i < 12; ++i) loop.RunFrame();
    }
};

void BM_PopUpOpenAndClose100Times(benchmark::State& state) {
    for (auto _ : state) {
        Runtime rt;
        rt.Open();
        rt.ShowThenClose();
        const std::size_t objects = engine::Object::LiveCount();
        const std::size_t loaded = rt.assets->LoadedCount();
        const long rss = ResidentKb();
        double total = 0, worst = 0;
        for (int i = 0; i < 100; ++i) {
            const double t = rt.Open();
            total += t;
            worst = std::max(worst, t);
            rt.ShowThenClose();
        }
        const double meanMs = total / 100 * 1000;
        state.counters["open_mean_ms"] = meanMs;
        state.counters["open_worst_ms"] = worst * 1000;
        state.counters["live_object_growth"] = static_cast<double>(engine::Object::LiveCount()) - objects;
        state.counters["loaded_asset_growth"] = static_cast<double>(rt.assets->LoadedCount()) - loaded;
        state.counters["instances_left"] = static_cast<double>(rt.assets->InstanceCount());
        state.counters["rss_growth_kb"] = static_cast<double>(ResidentKb() - rss);
        std::printf(
            "open: mean %.3f ms, worst %.3f ms; after 100 closes: %+lld live objects, %+lld loaded "
            "assets, %zu instances, %+ld kB resident\n",
            meanMs, worst * 1000,
            static_cast<long long>(engine::Object::LiveCount()) - static_cast<long long>(objects),
            static_cast<long long>(rt.assets->LoadedCount()) - static_cast<long long>(loaded),
            rt.assets->InstanceCount(), ResidentKb() - rss);
    }
}
BENCHMARK(BM_PopUpOpenAndClose100Times)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
