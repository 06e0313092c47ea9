#include "engine/text/GlyphWarmUp.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "engine/text/GlyphAtlas.h"
#include "engine/text/RichText.h"
#include "engine/text/TextLayout.h"

namespace engine {
namespace {

// Moves on with every glyph the atlas rasterises.
std::uint64_t AtlasVersion() {
    const GlyphAtlas& atlas = GlyphAtlas::Shared();
    std::uint64_t sum = static_cast<std::uint64_t>(atlas.PageCount());
    for (int p = 0; p < atlas.PageCount(); ++p) sum += atlas.PageVersion(p);
    return sum;
}

TEST(GlyphWarmUp, WarmedTextsLayOutLaterWithoutRasterisingAnything) {
    // Markup, Thai shaping and Arabic joining: the warm-up shapes as the screens will.
    GlyphWarmUp warm({"Quiz 42", "<color=#FF0000>Jump</color>", "ภาษาไทย", "سلام"});
    // However short the budget, every step lays out one text.
    const std::uint64_t cold = AtlasVersion();
    EXPECT_FALSE(warm.Step(std::chrono::microseconds(0)));
    EXPECT_GT(AtlasVersion(), cold);
    EXPECT_FALSE(warm.Step(std::chrono::microseconds(0)));
    EXPECT_FALSE(warm.Step(std::chrono::microseconds(0)));
    EXPECT_TRUE(warm.Step(std::chrono::microseconds(0)));
    EXPECT_TRUE(warm.IsDone());
    EXPECT_TRUE(warm.Step(std::chrono::milliseconds(5))) << "a finished warm-up stays finished";

    const std::uint64_t warmed = AtlasVersion();
    for (const char* text : {"Quiz 42", "Jump", "ภาษาไทย", "سلام", "Jiz 24"})
        LayoutText(RichText::Parse(text), {});
    EXPECT_EQ(AtlasVersion(), warmed) << "every glyph was in the atlas already";
    LayoutText(RichText::Parse("W"), {});
    EXPECT_GT(AtlasVersion(), warmed) << "a glyph none of the texts had is rasterised when first laid out";
}

}  // namespace
}  // namespace engine
