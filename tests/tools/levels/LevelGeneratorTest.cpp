// The level generator reproduces the committed records byte for byte, and its curve keeps its promises.
#include "tools/levels/LevelGenerator.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Compares what LevelGenerator produces now with the level records stored in the source tree, then
// checks the shape of the difficulty curve on freshly made levels. The first test works on whole
// files as text, the others on the JSON that Make() returns. Indexes passed to the generator start
// at 0, while the level numbers in file names start at 1.
const fs::path levelFolder =
    fs::path(ZORV_SOURCE_DIR) / "assets/ZorvResources/Levels" / LevelGenerator::Variant;

// Binary mode keeps line endings as they are, which a byte for byte comparison needs. A file that
// cannot be opened reads as an empty string.
std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Sums the counts of the entries, not the entries: a list with counts 3 and 6 adds 9. Special
// objects are left out.
int Objects(const nlohmann::ordered_json& level) {
    int n = 0;
    for (const char* list : {"targetObject", "trashObjects"})
        for (const auto& e : level.at(list)) n += e.at("count").get<int>();
    return n;
}

}  // namespace

TEST(LevelGenerator, RegeneratesTheCommittedRecordsExactly) {
    for (int index = 0; index < LevelGenerator::LevelCount; ++index) {
        SCOPED_TRACE(LevelGenerator::FileName(index));
        fs::path file = levelFolder / LevelGenerator::FileName(index);
        ASSERT_TRUE(fs::exists(file)) << "run zorv_level_generator and commit its output";
        EXPECT_EQ(ReadFile(file), LevelGenerator::Text(index));
    }
    std::size_t files = 0;
    // The loop above cannot notice a record beyond the last level, so the files themselves are
    // counted. Each comparison adds 1 or 0.
    for (const auto& e : fs::directory_iterator(levelFolder)) files += e.path().extension() == ".asset";
    EXPECT_EQ(files, static_cast<std::size_t>(LevelGenerator::LevelCount)) << "a stale record is left over";
}

TEST(LevelGenerator, RecordsKeepDeclarationOrderAndTheAddressNumbering) {
    EXPECT_EQ(LevelGenerator::FileName(11), "Level 12.asset");
    // The ordered JSON type keeps keys as they were inserted; the plain one would sort them and
    // hide a change of order.
    nlohmann::ordered_json level = LevelGenerator::Make(11);
    std::vector<std::string> keys;
    for (const auto& [key, value] : level.items()) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"levelIndex", "isHard", "countdownTime", "secTwoStar",
                                              "secThreeStar", "totalPlaneBox", "targetObject", "trashObjects",
                                              "specialObjects", "rewardItems"}));
}

TEST(LevelGenerator, DifficultyRisesAcrossTheRoad) {
    // Averages over blocks of twenty levels: more objects and kinds, less time per object.
    auto block = [](int first) {
        double objects = 0, kinds = 0, secondsPerObject = 0;
        for (int i = first; i < first + 20; ++i) {
            nlohmann::ordered_json level = LevelGenerator::Make(i);
            int n = Objects(level);
            objects += n;
            kinds += static_cast<double>(level.at("targetObject").size() + level.at("trashObjects").size());
            // Time per object is worked out for each level before averaging, so a level with many
            // objects weighs no more than a small one.
            secondsPerObject += level.at("countdownTime").get<double>() / n;
        }
        return std::tuple{objects / 20, kinds / 20, secondsPerObject / 20};
    };
    // The blocks cover indexes 0 to 19, 90 to 109 and 181 to 200. Each takes in two of the
    // every-tenth hard levels (10 and 20, 100 and 110, 190 and 200), so these do not tilt the
    // comparison.
    auto [earlyObjects, earlyKinds, earlyPace] = block(0);
    auto [midObjects, midKinds, midPace] = block(90);
    auto [lateObjects, lateKinds, latePace] = block(181);
    EXPECT_LT(earlyObjects, midObjects);
    EXPECT_LT(midObjects, lateObjects);
    EXPECT_LT(earlyKinds, midKinds);
    EXPECT_LT(midKinds, lateKinds);
    EXPECT_GT(earlyPace, midPace);
    EXPECT_GT(midPace, latePace);
    // Hard levels come at a rhythm: every tenth level.
    for (int number = 10; number <= 200; number += 10)
        EXPECT_TRUE(LevelGenerator::IsHard(number - 1)) << number;
    EXPECT_FALSE(LevelGenerator::IsHard(0));
}
