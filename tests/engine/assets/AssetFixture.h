#pragma once
// A temporary asset root, a headless frame loop with a task scheduler and a scene manager, and an asset
// system over the root. Files are written before the system is made (it scans once).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/assets/AssetSystem.h"
#include "engine/core/Clock.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/task/TaskScheduler.h"

namespace engine::test {

class TempAssetRoot {
  public:
    TempAssetRoot() {
        static int counter = 0;
        root = std::filesystem::temp_directory_path() /
               ("zorv-assets-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        std::filesystem::create_directories(root);
    }
    ~TempAssetRoot() {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    TempAssetRoot(const TempAssetRoot&) = delete;
    TempAssetRoot& operator=(const TempAssetRoot&) = delete;

    // Writes <root>/<rel> with the given content; returns its path.
    std::filesystem::path Write(const std::string& rel, const std::string& content) const {
        std::filesystem::path file = root / rel;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << content;
        return file;
    }

    std::filesystem::path root;
};

class AssetFixture : public ::testing::Test {
  protected:
    AssetFixture() {
        scheduler.Install(loop);
        Log::SetQuiet(true);
    }
    ~AssetFixture() override { Log::SetQuiet(false); }

    // Call after writing the files; also makes an empty active scene.
    AssetSystem& Start() {
        scenes.RegisterScene("Test", [](Scene&) {});
        scenes.LoadSceneImmediate("Test");
        assets = std::make_unique<AssetSystem>(scenes, files.root);
        return *assets;
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) loop.RunFrame();
    }

    TempAssetRoot files;
    ManualClock clock{1.0 / 60.0};
    FrameLoop loop{clock};
    TaskScheduler scheduler;
    SceneManager scenes{loop};
    std::unique_ptr<AssetSystem> assets;
};

}  // namespace engine::test
