// Renders every object template's thumbnail and cuts its break-apart pieces, writing
//   ZorvResources/ObjectPrefabs/Thumb/<type>.png          (templates of ObjectPrefabs/Object and
//   SpecialItem/Object) ZorvResources/Fx_Destroy/Sheet/<type>.png             (pieces, ordinary objects only)
//   ZorvResources/Fx_Destroy/Data/done/<type>.asset       (which rectangle of the sheet is which piece)
//   ZorvResources/Fx_Destroy/Sheet/default.png            (sparkles of the default effect)
// under --out (default: the asset root). Needs a display; run it under xvfb-run.
//   zorv_thumbnail_generator [--assets DIR] [--out DIR] [--only TYPE]
#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tools/thumbnails/PieceSheet.h"
#include "tools/thumbnails/ThumbnailRenderer.h"

namespace fs = std::filesystem;

// Leak checking is off in this binary: the software GL driver's shader code is compiled at run time and
// allocates from an unnamed mapping, which no suppression can name. The template decoder is leak-checked by
// its own tests; the piece cutter owns nothing but vectors.
extern "C" const char* __asan_default_options() {
    return "detect_leaks=0";
}

namespace {

constexpr int ThumbSize = 256;

struct Template {
    std::string type;
    std::string address;
    fs::path file;
    bool special = false;
};

std::vector<Template> FindTemplates(const fs::path& assets) {
    std::vector<Template> out;
    for (auto [folder, special] : {std::pair{"ZorvResources/ObjectPrefabs/Object", false},
                                   std::pair{"ZorvResources/SpecialItem/Object", true}}) {
        if (!fs::is_directory(assets / folder)) continue;
        for (const auto& e : fs::directory_iterator(assets / folder))
            if (e.path().extension() == ".prefab")
                out.push_back({e.path().stem().string(),
                               fmt::format("Assets/{}/{}", folder, e.path().filename().string()), e.path(),
                               special});
    }
    std::sort(out.begin(), out.end(),
              [](const Template& a, const Template& b) { return a.address < b.address; });
    return out;
}

bool WriteText(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out << text;
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    fs::path assets = fs::path(ZORV_SOURCE_DIR) / "assets";
    fs::path out;
    std::string only;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (i + 1 < argc && arg == "--assets")
            assets = argv[++i];
        else if (i + 1 < argc && arg == "--out")
            out = argv[++i];
        else if (i + 1 < argc && arg == "--only")
            only = argv[++i];
        else {
            fmt::print(stderr, "usage: {} [--assets DIR] [--out DIR] [--only TYPE]\n", argv[0]);
            return 2;
        }
    }
    if (out.empty()) out = assets;

    std::string error;
    std::unique_ptr<ThumbnailRenderer> renderer = ThumbnailRenderer::Create(ThumbSize, error);
    if (!renderer) {
        fmt::print(stderr, "thumbnails: {}\n", error);
        return 3;
    }
    int written = 0;
    for (const Template& t : FindTemplates(assets)) {
        if (!only.empty() && t.type != only) continue;
        std::ifstream in(t.file, std::ios::binary);
        engine::AssetBytes bytes{t.address, t.type, t.file,
                                 std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {})};
        engine::Image thumb;
        try {
            thumb = renderer->Render(bytes);
        } catch (const std::exception& e) {
            fmt::print(stderr, "thumbnails: {}\n", e.what());
            return 1;
        }
        fs::path thumbFile = out / "ZorvResources/ObjectPrefabs/Thumb" / (t.type + ".png");
        fs::create_directories(thumbFile.parent_path());
        if (!thumb.SavePng(thumbFile.string())) return 1;
        if (!t.special) {
            PieceSheet pieces = PieceSheet::Cut(thumb, t.type);
            fs::path sheetFile = out / "ZorvResources/Fx_Destroy/Sheet" / (t.type + ".png");
            fs::create_directories(sheetFile.parent_path());
            if (!pieces.sheet.SavePng(sheetFile.string())) return 1;
            std::string record =
                pieces.Describe("Assets/ZorvResources/Fx_Destroy/Sheet/" + t.type + ".png").dump(2) + "\n";
            if (!WriteText(out / "ZorvResources/Fx_Destroy/Data/done" / (t.type + ".asset"), record))
                return 1;
        }
        ++written;
    }
    if (only.empty()) {
        fs::path sparkles = out / "ZorvResources/Fx_Destroy/Sheet/default.png";
        fs::create_directories(sparkles.parent_path());
        if (!PieceSheet::DefaultSparkles().SavePng(sparkles.string())) return 1;
    }
    fmt::print("thumbnails: {} templates rendered\n", written);
    return written > 0 ? 0 : 1;
}
