// Writes into every object template its collider's hull as the loader computes it from the parts, so a
// level's start loads the hulls ready instead of reducing hulls of hundreds of vertices. Run it after
// changing a template's parts or collider; the content tests fail on a stale hull.
//   zorv_hull_generator [--assets DIR]
#include <fmt/format.h>

#include <exception>
#include <filesystem>
#include <fstream>
#include <string>

#include "tools/common/ObjectTemplateFiles.h"
#include "tools/hulls/TemplateHull.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    fs::path assets = fs::path(ZORV_SOURCE_DIR) / "assets";
    for (int i = 1; i < argc; ++i) {
        if (i + 1 < argc && std::string(argv[i]) == "--assets") {
            assets = argv[++i];
        } else {
            fmt::print(stderr, "usage: {} [--assets DIR]\n", argv[0]);
            return 2;
        }
    }
    int written = 0;
    for (const tools::ObjectTemplateFile& t : tools::FindObjectTemplates(assets)) {
        const engine::AssetBytes bytes = t.Read();
        std::string text;
        try {
            text = tools::WithComputedHull(bytes);
        } catch (const std::exception& e) {
            fmt::print(stderr, "hulls: {}\n", e.what());
            return 1;
        }
        if (text == bytes.Text()) continue;
        std::ofstream out(t.file, std::ios::binary);
        out << text;
        if (!out) {
            fmt::print(stderr, "hulls: cannot write {}\n", t.file.string());
            return 1;
        }
        ++written;
    }
    fmt::print("hulls: {} templates written\n", written);
    return 0;
}
