// The committed skeleton samples come from their sources: building one again gives the same files, and a
// source with a bad shape fails with the asset's name.
#include "tools/skeletons/ChestLooks.h"
#include "tools/skeletons/SkeletonBuilder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "engine/render/Image.h"
#include "engine/skeleton/SkeletonJson.h"

namespace fs = std::filesystem;

namespace {

// Rebuilds skeleton assets from their JSON sources in memory and compares them with the committed
// results, reading both sides as raw bytes. The reward chest takes one step more: ChestLooks grows
// its source from the plain chest's, and that grown source is then built like the others. The
// remaining tests look up animations, skins and events by name in the finished files, and check
// the error for a bad source.
std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The name depends only on the process id, so two of these alive at once would share a folder. The
// loop below makes one per turn and removes it before the next.
class TempFolder {
  public:
    TempFolder() : path(fs::temp_directory_path() / ("skeletons-" + std::to_string(::getpid()))) {
        fs::create_directories(path);
    }
    ~TempFolder() { fs::remove_all(path); }
    const fs::path path;
};

TEST(SkeletonBuilder, RebuiltCharacterHeroineAndChapterSkeletonsMatchTheCommittedFiles) {
    const fs::path root(ZORV_SOURCE_DIR);
    for (const std::string name : {"Character", "Heroine", "ChapterBackground", "ChapterTool"}) {
        SCOPED_TRACE(name);
        SkeletonAsset asset =
            SkeletonBuilder::Build(ReadFile(root / ("tools/skeletons/sources/" + name + ".json")), name);
        EXPECT_EQ(asset.json, ReadFile(root / ("assets/ZorvResources/Skeletons/" + name + ".json")));
        TempFolder temp;
        engine::Image image{asset.atlas.width, asset.atlas.height, asset.atlas.rgba};
        ASSERT_TRUE(image.SavePng((temp.path / (name + ".png")).string()));
        // The encoded files are compared, not the pixels, so a change in how PNGs are written
        // fails here too, even when the picture is the same.
        EXPECT_EQ(ReadFile(temp.path / (name + ".png")),
                  ReadFile(root / ("assets/ZorvResources/Skeletons/" + name + ".png")))
            << "run zorv_skeleton_builder and commit its output";
    }
}

TEST(SkeletonBuilder, HomeChestsGrowFromTheSampleChestAndBuildToTheCommittedFiles) {
    const fs::path root(ZORV_SOURCE_DIR);
    const std::string grown = ChestLooks::Grow(ReadFile(root / "tools/skeletons/sources/Chest.json"));
    // Checked before the build so that a failure tells which of the two tools has to be run again.
    EXPECT_EQ(grown, ReadFile(root / "tools/skeletons/sources/RewardChest.json")) << "run zorv_chest_grower";
    SkeletonAsset asset = SkeletonBuilder::Build(grown, "RewardChest");
    EXPECT_EQ(asset.json, ReadFile(root / "assets/ZorvResources/Skeletons/RewardChest.json"))
        << "run zorv_skeleton_builder and commit its output";
    auto chest = engine::SkeletonJson::Read(asset.json, "RewardChest.json");
    for (const char* name : {"idle", "shake", "open", "opened", "reset"})
        EXPECT_NE(chest->FindAnimation(name), nullptr) << name;
    EXPECT_NE(chest->FindSkin("star"), nullptr);
    // A source without the parts that growing relies on must be refused, not turned into an
    // incomplete chest.
    EXPECT_THROW(ChestLooks::Grow(R"({"bones":[]})"), std::runtime_error);
}

TEST(SkeletonBuilder, SamplesHaveTheAnimationsSkinsAndEventsLaterScreensUse) {
    const fs::path dir = fs::path(ZORV_SOURCE_DIR) / "assets/ZorvResources/Skeletons";
    // Reads the committed file without building it, so this test covers what the game loads.
    auto chest = engine::SkeletonJson::Read(ReadFile(dir / "Chest.json"), "Chest.json");
    for (const char* name : {"idle", "open", "opened"})
        EXPECT_NE(chest->FindAnimation(name), nullptr) << name;
    auto character = engine::SkeletonJson::Read(ReadFile(dir / "Character.json"), "Character.json");
    for (const char* name : {"idle", "talk", "happy"})
        EXPECT_NE(character->FindAnimation(name), nullptr) << name;
    for (const char* name : {"hat", "scarf"}) EXPECT_NE(character->FindSkin(name), nullptr) << name;
    // FindEvent() gives an index, where 0 is a valid first event and a negative number means not
    // found.
    EXPECT_GE(character->FindEvent("blink"), 0);
}

TEST(SkeletonBuilder, BadShapeFailsNamingTheAsset) {
    // Complete down to the shape, so the unknown kind is what the builder stumbles over.
    const char* source = R"({ "skeleton": "x", "bones": [ { "name": "root" } ],
        "slots": [ { "name": "s", "bone": "root" } ],
        "skins": [ { "name": "default", "attachments": [ { "slot": "s", "name": "a", "shape": { "kind": "blob" } } ] } ] })";
    // Caught by hand because the message matters, not just the type: it has to name both the asset
    // and the shape kind.
    try {
        SkeletonBuilder::Build(source, "Blob");
        FAIL() << "built a blob";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("Blob source: unknown shape kind 'blob'"), std::string::npos)
            << e.what();
    }
}

}  // namespace
