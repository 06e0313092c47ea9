// The committed thumbnails and piece sheets come from the templates: one sample is rendered again under a
// private virtual display and compared; the piece sheets, a pure function of the thumbnails, must match
// exactly; every template has its pictures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "engine/core/Log.h"
#include "tests/engine/render/XvfbDisplay.h"
#include "tools/thumbnails/PieceSheet.h"
#include "tools/thumbnails/PngFile.h"
#include "tools/thumbnails/ThumbnailRenderer.h"

// Leak checking is off in this binary: the software GL driver's shader code is compiled at run time and
// allocates from an unnamed mapping, which no suppression can name. The template decoder is leak-checked by
// its own tests; the piece cutter owns nothing but vectors.
extern "C" const char* __asan_default_options() {
    return "detect_leaks=0";
}

namespace fs = std::filesystem;
using engine::Image;

namespace {

const fs::path res = fs::path(ZORV_SOURCE_DIR) / "assets/ZorvResources";

std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> Types(const char* folder) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(res / folder))
        if (e.path().extension() == ".prefab") out.push_back(e.path().stem().string());
    std::sort(out.begin(), out.end());
    return out;
}

Image MustRead(const fs::path& file) {
    std::optional<Image> img = PngFile::Read(file.string());
    EXPECT_TRUE(img) << file;
    return img ? *img : Image{};
}

}  // namespace

TEST(Thumbnails, ARerenderedSampleMatchesTheCommittedPicture) {
    engine::test::XvfbDisplay display;
    if (!display.IsReady()) GTEST_SKIP() << "Xvfb is not available";
    std::string error;
    std::unique_ptr<ThumbnailRenderer> renderer = ThumbnailRenderer::Create(256, error);
    ASSERT_TRUE(renderer) << error;

    for (const char* type : {"apple", "toy_car"}) {
        SCOPED_TRACE(type);
        fs::path file = res / "ObjectPrefabs/Object" / (std::string(type) + ".prefab");
        std::string text = ReadText(file);
        engine::AssetBytes bytes{"Assets/ZorvResources/ObjectPrefabs/Object/" + std::string(type) + ".prefab",
                                 type, file, std::vector<std::uint8_t>(text.begin(), text.end())};
        Image fresh = renderer->Render(bytes);
        Image committed = MustRead(res / "ObjectPrefabs/Thumb" / (std::string(type) + ".png"));
        ASSERT_EQ(fresh.width, committed.width);
        ASSERT_EQ(fresh.height, committed.height);
        // Software rasterisers may round an edge differently: allow small differences on few pixels.
        std::size_t off = 0;
        for (std::size_t i = 0; i < fresh.rgba.size(); ++i)
            if (std::abs(int(fresh.rgba[i]) - int(committed.rgba[i])) > 24) ++off;
        EXPECT_LT(off, fresh.rgba.size() / 200)
            << "run zorv_thumbnail_generator under xvfb-run and commit its output";
    }
}

TEST(Thumbnails, EveryTemplateHasAFramedPictureOnATransparentGround) {
    std::vector<std::string> types = Types("ObjectPrefabs/Object");
    for (const std::string& t : Types("SpecialItem/Object")) types.push_back(t);
    ASSERT_GE(types.size(), 46u);
    for (const std::string& type : types) {
        SCOPED_TRACE(type);
        Image img = MustRead(res / "ObjectPrefabs/Thumb" / (type + ".png"));
        ASSERT_EQ(img.width, 256);
        ASSERT_EQ(img.height, 256);
        int opaque = 0;
        for (std::size_t i = 3; i < img.rgba.size(); i += 4) opaque += img.rgba[i] > 128;
        EXPECT_EQ(img.AtScreen(0, 0).a, 0);
        EXPECT_EQ(img.AtScreen(255, 255).a, 0);
        // Framed to fill the picture without being cut: between a tenth and nine tenths of it is the object.
        EXPECT_GT(opaque, 256 * 256 / 10);
        EXPECT_LT(opaque, 256 * 256 * 9 / 10);
    }
}

TEST(Thumbnails, PieceSheetsAndTheirRecordsFollowFromTheThumbnails) {
    for (const std::string& type : Types("ObjectPrefabs/Object")) {
        SCOPED_TRACE(type);
        Image thumb = MustRead(res / "ObjectPrefabs/Thumb" / (type + ".png"));
        PieceSheet pieces = PieceSheet::Cut(thumb, type);
        Image committed = MustRead(res / "Fx_Destroy/Sheet" / (type + ".png"));
        EXPECT_EQ(committed.width, pieces.sheet.width);
        EXPECT_TRUE(committed.rgba == pieces.sheet.rgba);
        std::string sheetAddress = "Assets/ZorvResources/Fx_Destroy/Sheet/" + type + ".png";
        EXPECT_EQ(ReadText(res / "Fx_Destroy/Data/done" / (type + ".asset")),
                  pieces.Describe(sheetAddress).dump(2) + "\n");
        // Every piece shows some of the object.
        auto covered = [&](const PieceSheet::CellRect& r) {
            int n = 0;
            for (int y = r.y; y < r.y + r.h; ++y)
                for (int x = r.x; x < r.x + r.w; ++x)
                    n += committed.rgba[(y * committed.width + x) * 4 + 3] > 128;
            return n;
        };
        EXPECT_GT(covered(pieces.head), 400);
        EXPECT_EQ(pieces.middles.size(), 3u);
        EXPECT_EQ(pieces.smalls.size(), 4u);
        for (const auto& r : pieces.middles) EXPECT_GT(covered(r), 200);
        for (const auto& r : pieces.smalls) EXPECT_GT(covered(r), 100);
    }
    Image sparkles = MustRead(res / "Fx_Destroy/Sheet/default.png");
    EXPECT_TRUE(sparkles.rgba == PieceSheet::DefaultSparkles().rgba);
}
