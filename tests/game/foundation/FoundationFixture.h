#pragma once
// A headless game runtime for the foundation's tests: manual clock, frame loop, tasks, scenes, tweens, a
// null audio device, a fresh preference file, and an asset system over the shipped assets/ folder or a
// temporary root. Steps frames of 1/60 s.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/assets/AssetSystem.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Clock.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/SceneManager.h"
#include "engine/task/TaskScheduler.h"
#include "engine/tween/TweenRunner.h"

namespace foundation_test {

inline std::filesystem::path UniqueTempDir(const std::string& what) {
    static int counter = 0;
    auto dir = std::filesystem::temp_directory_path() /
               ("zorv-" + what + "-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

class FoundationFixture : public ::testing::Test {
  protected:
    FoundationFixture() : prefsDir(UniqueTempDir("prefs")) {
        scheduler.Install(loop);
        audio.AttachTo(loop);
        store = std::make_unique<engine::PreferenceStore>(prefsDir / "prefs.db");
        engine::Prefs::Install(store.get());
        engine::Log::SetQuiet(true);
    }
    ~FoundationFixture() override {
        assets.reset();
        engine::Prefs::Install(nullptr);
        store.reset();
        std::error_code ec;
        std::filesystem::remove_all(prefsDir, ec);
        if (!tempRoot.empty()) std::filesystem::remove_all(tempRoot, ec);
        engine::Log::SetQuiet(false);
    }

    // An empty active scene and the asset system over root (the shipped assets when empty).
    void Start(const std::filesystem::path& root = {}) {
        scenes.RegisterScene("Test", [](engine::Scene&) {});
        scenes.LoadSceneImmediate("Test");
        assets = std::make_unique<engine::AssetSystem>(scenes, root.empty() ? ShippedAssets() : root);
    }

    // Writes a file under a temporary asset root; call before Start(TempRoot()).
    void WriteAsset(const std::string& rel, const std::string& content) {
        if (tempRoot.empty()) tempRoot = UniqueTempDir("assets");
        auto file = tempRoot / rel;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << content;
    }
    const std::filesystem::path& TempRoot() {
        if (tempRoot.empty()) tempRoot = UniqueTempDir("assets");
        return tempRoot;
    }

    static std::filesystem::path ShippedAssets() { return std::filesystem::path(ZORV_SOURCE_DIR) / "assets"; }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) loop.RunFrame();
    }
    // Frames until the predicate holds, at most `limit`; returns whether it held.
    template <typename P>
    bool StepUntil(P predicate, int limit = 600) {
        for (int i = 0; i < limit; ++i) {
            if (predicate()) return true;
            loop.RunFrame();
        }
        return predicate();
    }

    // Reopens the preference file, as a restart of the app would.
    void RestartPrefs() {
        engine::Prefs::Install(nullptr);
        store.reset();
        store = std::make_unique<engine::PreferenceStore>(prefsDir / "prefs.db");
        engine::Prefs::Install(store.get());
    }

    std::filesystem::path prefsDir;
    std::filesystem::path tempRoot;
    engine::ManualClock clock{1.0 / 60.0};
    engine::FrameLoop loop{clock};
    engine::TaskScheduler scheduler;
    std::unique_ptr<engine::PreferenceStore> store;
    engine::NullAudioDevice audio;
    engine::SceneManager scenes{loop};
    engine::TweenRunner tweens{loop, &scenes};
    std::unique_ptr<engine::AssetSystem> assets;
};

}  // namespace foundation_test
