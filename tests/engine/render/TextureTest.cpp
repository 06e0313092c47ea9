// Pixels let go and made again by their source: what the renderer gets back, and what a failing source
// leaves.
#include "engine/render/Texture.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Checks when a texture may drop its pixels and what it holds after its source has made them
// again. Pixels are four bytes each, so the 2 by 1 textures used here hold 8 bytes. A source is
// attached first, then the pixels are released, then restored; a source that fails leaves this
// magenta pattern instead.
const std::vector<std::uint8_t> kMagenta2x1 = {255, 0, 255, 255, 255, 0, 255, 255};

TEST(TextureTest, PixelsAreLetGoOnlyWhenTheirSourceCanMakeThemAgain) {
    Texture plain(2, 1, {1, 2, 3, 4, 5, 6, 7, 8});
    plain.ReleasePixels();
    EXPECT_EQ(plain.GetPixels().size(), 8u) << "nothing could make them again";

    Texture made(2, 1, {1, 2, 3, 4, 5, 6, 7, 8});
    made.SetPixelSource([] { return std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6, 7, 8}; });
    // Taken after the source is attached, so the later comparison covers just the release and the
    // restore.
    const std::uint64_t version = made.GetVersion();
    made.ReleasePixels();
    EXPECT_TRUE(made.GetPixels().empty());
    // A copy can be had while the stored pixels are gone, because the source supplies the bytes.
    EXPECT_EQ(made.CopyPixels(), (std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6, 7, 8}));
    made.RestorePixels();
    EXPECT_EQ(made.GetPixels(), (std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(made.GetVersion(), version) << "letting go and making again is no new picture";

    // New pixels come from the caller: the old source no longer makes them.
    made.SetPixels(2, 1, {9, 9, 9, 9, 9, 9, 9, 9});
    // SetPixels dropped the source, so this release has nothing to rebuild from and keeps all 8
    // bytes.
    made.ReleasePixels();
    EXPECT_EQ(made.GetPixels().size(), 8u);
}

TEST(TextureTest, ASourceThatFailsLeavesMagentaOfTheTexturesSizeWithALogLine) {
    struct Case {
        const char* name;
        std::function<std::vector<std::uint8_t>()> source;
        const char* logged;
    };
    // One source throws and two return the wrong number of bytes; 4 and 0 are both refused, since
    // the texture needs 2 x 1 x 4 = 8.
    const Case cases[] = {
        {"throws", []() -> std::vector<std::uint8_t> { throw std::runtime_error("file gone"); },
         "cannot be made again: file gone"},
        {"wrong size", [] { return std::vector<std::uint8_t>(4, 0); }, "made again as 4 bytes, not 8"},
        {"nothing", [] { return std::vector<std::uint8_t>{}; }, "made again as 0 bytes, not 8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Filled with 7 so that leftover old pixels could not pass for the magenta fallback.
        Texture t(2, 1, std::vector<std::uint8_t>(8, 7));
        t.SetPixelSource(c.source);
        t.ReleasePixels();
        LogCapture log;
        t.RestorePixels();
        EXPECT_EQ(t.GetPixels(), kMagenta2x1);
        EXPECT_EQ(t.GetWidth(), 2);
        EXPECT_EQ(log.Count(c.logged), 1u);
    }
}

}  // namespace
}  // namespace engine
