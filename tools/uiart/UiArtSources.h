#pragma once
// Where the UI art's sources lie: <sprites>/Sources/<name>.svg renders to <sprites>/<name>.png. Static.
#include <algorithm>
#include <filesystem>
#include <vector>

class UiArtSources {
  public:
    // Every SVG source under sprites/Sources, in name order.
    static std::vector<std::filesystem::path> List(const std::filesystem::path& sprites) {
        std::vector<std::filesystem::path> out;
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(sprites / "Sources", ec))
            if (e.path().extension() == ".svg") out.push_back(e.path());
        std::sort(out.begin(), out.end());
        return out;
    }
    static std::filesystem::path SpriteFor(const std::filesystem::path& svg) {
        return svg.parent_path().parent_path() / svg.filename().replace_extension(".png");
    }
};
