// The mipmap levels the renderer makes on the CPU: sizes down to 1x1 and colour averaged in linear light.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/render/detail/MipChain.h"

namespace {

using engine::detail::HalveLevel;
using engine::detail::MipLevel;

std::vector<std::uint8_t> Pixels(std::initializer_list<std::uint8_t> rgba) {
    return rgba;
}

TEST(MipChain, ABlockOfBlackAndWhiteAveragesInLinearLightForColourAndAsStoredForData) {
    // Two black transparent pixels and two white opaque ones.
    const auto block = Pixels({0, 0, 0, 0, 255, 255, 255, 255, 255, 255, 255, 255, 0, 0, 0, 0});
    struct Case {
        bool srgb;
        std::uint8_t grey;
    };
    // Half the light of white is 188 in sRGB.
    for (const Case c : {Case{true, 188}, Case{false, 128}}) {
        SCOPED_TRACE(c.srgb ? "sRGB" : "linear");
        MipLevel out;
        HalveLevel(block.data(), 2, 2, c.srgb, out);
        ASSERT_EQ(out.width, 1);
        ASSERT_EQ(out.height, 1);
        EXPECT_EQ(out.rgba, Pixels({c.grey, c.grey, c.grey, 128}));
    }
}

TEST(MipChain, AFlatColourKeepsEveryByteExactly) {
    for (int v = 0; v < 256; ++v) {
        const auto b = static_cast<std::uint8_t>(v);
        std::vector<std::uint8_t> flat;
        for (int i = 0; i < 4; ++i) flat.insert(flat.end(), {b, b, b, b});
        MipLevel out;
        HalveLevel(flat.data(), 2, 2, true, out);
        ASSERT_EQ(out.rgba, Pixels({b, b, b, b})) << "byte " << v;
    }
}

TEST(MipChain, OddSizesHalveRoundingDownUntilOnePixel) {
    // 5x3: columns 0-3 of rows 0-1 count at the next level; the last column and row drop out.
    std::vector<std::uint8_t> image(5 * 3 * 4, 0);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            if (x == 4 || y == 2) image[static_cast<std::size_t>((y * 5 + x) * 4)] = 255;
    MipLevel level;
    HalveLevel(image.data(), 5, 3, false, level);
    EXPECT_EQ(level.width, 2);
    EXPECT_EQ(level.height, 1);
    EXPECT_EQ(level.rgba, std::vector<std::uint8_t>(2 * 4, 0));

    // A column of one pixel: each pixel counts twice, so two rows average as two.
    const auto column = Pixels({0, 0, 0, 255, 100, 100, 100, 255});
    MipLevel last;
    HalveLevel(column.data(), 1, 2, false, last);
    EXPECT_EQ(last.width, 1);
    EXPECT_EQ(last.height, 1);
    EXPECT_EQ(last.rgba, Pixels({50, 50, 50, 255}));
}

}  // namespace
