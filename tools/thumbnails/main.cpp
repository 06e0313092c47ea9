// Renders every object template's thumbnail and cuts its break-apart pieces, writing
//   ZorvResources/ObjectPrefabs/Thumb/<type>.png          (templates of ObjectPrefabs/Object and
//   SpecialItem/Object) ZorvResources/Fx_Destroy/Sheet/<type>.png             (pieces, ordinary objects only)
//   ZorvResources/Fx_Destroy/Data/done/<type>.asset       (which rectangle of the sheet is which piece)
//   ZorvResources/Fx_Destroy/Sheet/default.png            (sparkles of the default effect)
// under --out (default: the asset root). Needs a display; run it under xvfb-run.
//   zorv_thumbnail_generator [--assets DIR] [--out DIR] [--only TYPE]
#include <fmt/format.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tools/common/ObjectTemplateFiles.h"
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
    for (const tools::ObjectTemplateFile& t : tools::FindObjectTemplates(assets)) {
        if (!only.empty() && t.type != only) continue;
        engine::Image thumb;
        try {
            thumb = renderer->Render(t.Read());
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
