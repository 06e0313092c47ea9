// Writes the level records "Level N.asset" into <out>/ZorvResources/Levels/<variant>/ (out defaults to the
// asset root).
//   zorv_level_generator [--out DIR] [--only N]
#include <fmt/format.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tools/levels/LevelGenerator.h"

namespace fs = std::filesystem;

// Returns 0 once at least one record is written, 1 when a write fails or nothing was selected, and
// 2 on bad arguments. A failed write ends the run and leaves the records written before it in
// place.
int main(int argc, char** argv) {
    fs::path out = fs::path(ZORV_SOURCE_DIR) / "assets";
    int only = 0;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Requiring a following argument sends a trailing "--out" or "--only" to the usage branch
        // instead of reading past argv.
        if (i + 1 < argc && arg == "--out")
            out = argv[++i];
        else if (i + 1 < argc && arg == "--only")
            only = std::atoi(argv[++i]);
        else {
            fmt::print(stderr, "usage: {} [--out DIR] [--only LEVEL_NUMBER]\n", argv[0]);
            return 2;
        }
    }
    fs::path folder = out / "ZorvResources/Levels" / LevelGenerator::Variant;
    fs::create_directories(folder);
    int written = 0;
    for (int index = 0; index < LevelGenerator::LevelCount; ++index) {
        // 0 selects all levels; otherwise the number is 1-based, so "--only 12" makes index 11. A
        // number above LevelCount matches nothing and ends in exit code 1.
        if (only != 0 && index + 1 != only) continue;
        std::ofstream file(folder / LevelGenerator::FileName(index), std::ios::binary);
        file << LevelGenerator::Text(index);
        // A failed open also leaves the stream in a failed state, so this one test covers it too.
        if (!file) {
            fmt::print(stderr, "levels: cannot write {}\n",
                       (folder / LevelGenerator::FileName(index)).string());
            return 1;
        }
        ++written;
    }
    fmt::print("levels: {} records written to {}\n", written, folder.string());
    return written > 0 ? 0 : 1;
}
