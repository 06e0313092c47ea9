/*
 * Lays out short strings in several scripts and checks where the glyphs land, how many are
 * missing, and what the box, colour and size settings change. The layout tests go through Lay,
 * which parses its text as rich text first, so tags in the strings take effect. ByChar then
 * recovers reading order, which position alone does not give for right-to-left text. The fallback
 * test edits a font list shared by all layouts and resets it at its end. The last test checks the
 * parser alone.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/text/Font.h"
#include "engine/text/FontLibrary.h"
#include "engine/text/TextLayout.h"

namespace engine {
namespace {

TextLayoutResult Lay(const char* utf8, TextLayoutSettings s = {}) {
    return LayoutText(RichText::Parse(utf8), s);
}

// Glyphs sorted by the character they draw, so tests can ask where a logical character landed.
std::vector<const TextGlyph*> ByChar(const TextLayoutResult& r) {
    // The pointers lead into r.glyphs, so the layout must outlive the returned list. Keep it in a
    // local as the tests do; passing a temporary would leave them dangling.
    std::vector<const TextGlyph*> g;
    for (const auto& x : r.glyphs) g.push_back(&x);
    std::stable_sort(g.begin(), g.end(), [](auto* a, auto* b) { return a->charIndex < b->charIndex; });
    return g;
}

TEST(TextLayout, LatinRunsLeftToRightOnOneBaseline) {
    TextLayoutResult r = Lay("Level 12");
    ASSERT_EQ(r.glyphs.size(), 7u);  // the space draws nothing
    EXPECT_EQ(r.missingGlyphs, 0);
    auto g = ByChar(r);
    for (size_t i = 1; i < g.size(); ++i) EXPECT_GT(g[i]->min.x, g[i - 1]->min.x);
    EXPECT_EQ(r.lineCount, 1);
}

TEST(TextLayout, ArabicIsJoinedAndRunsRightToLeft) {
    // "سلام": four letters that join; the first letter in reading order is drawn rightmost.
    TextLayoutResult joined = Lay("سلام");
    ASSERT_EQ(joined.missingGlyphs, 0);
    // Three and not four, because lam followed by alef may be drawn as a single ligature glyph.
    ASSERT_GE(joined.glyphs.size(), 3u);
    auto g = ByChar(joined);
    EXPECT_GT(g.front()->min.x, g.back()->min.x);
    // Joined forms differ from the letters set apart: the joined word is narrower than its isolated letters.
    TextLayoutResult apart = Lay("س ل ا م");
    // The width one space adds between two letters. The spaced-out word holds three of them, which
    // are taken off below so that only letter widths are compared, with one unit of margin.
    float spaceWidth = Lay("a a").size.x - Lay("aa").size.x;
    EXPECT_LT(joined.size.x, apart.size.x - 3 * spaceWidth - 1.0f);
}

TEST(TextLayout, ArabicWithLatinNumberKeepsTheNumberLeftToRight) {
    TextLayoutResult r = Lay("المستوى 12");
    ASSERT_EQ(r.missingGlyphs, 0);
    auto g = ByChar(r);
    // The digits come last in the string, so after sorting by character they are the last two
    // glyphs.
    const TextGlyph* one = g[g.size() - 2];
    const TextGlyph* two = g.back();
    EXPECT_LT(one->min.x, two->min.x) << "digits keep their order";
    EXPECT_LT(two->max.x, g.front()->min.x) << "the number stands left of the Arabic word it follows";
}

TEST(TextLayout, ThaiMarksAreDrawnWithTheirBase) {
    TextLayoutResult r = Lay("ที่นี่");  // with tone marks above the consonants
    EXPECT_EQ(r.missingGlyphs, 0);
    // Two consonants, each with a vowel sign and a tone mark, make six characters; fewer glyphs
    // would mean a mark was lost.
    EXPECT_GE(r.glyphs.size(), 6u);
}

TEST(TextLayout, ChineseFallsBackToTheCjkFont) {
    TextLayoutResult r = Lay("关卡完成");
    EXPECT_EQ(r.missingGlyphs, 0);
    EXPECT_EQ(r.glyphs.size(), 4u);
}

TEST(TextLayout, CharactersNoFontHasAreCounted) {
    TextLayoutResult r = Lay("a\U000F0000b");  // a private-use plane character
    EXPECT_EQ(r.missingGlyphs, 1);
}

TEST(TextLayout, ColourTagColoursOnlyItsSpan) {
    TextLayoutSettings s;
    s.color = Color::White();
    TextLayoutResult r = Lay("ab<color=#FF000080>cd</color>ef", s);
    ASSERT_EQ(r.glyphs.size(), 6u);
    for (const TextGlyph* g : ByChar(r)) {
        // charIndex counts the text without its tags: a is 0, b is 1, and the tagged c and d are 2
        // and 3. The tag's last two hex digits are alpha, 0x80 = 128 of 255.
        bool tagged = g->charIndex == 2 || g->charIndex == 3;
        EXPECT_EQ(g->color.g, tagged ? 0.0f : 1.0f) << g->charIndex;
        EXPECT_NEAR(g->color.a, tagged ? 128 / 255.0f : 1.0f, 1e-6f) << g->charIndex;
    }
}

TEST(TextLayout, WrapsAtSpacesWithinTheBoxWidth) {
    TextLayoutSettings s;
    s.box = {300, 0};
    TextLayoutResult r = Lay("Collect all the goals before the time runs out", s);
    EXPECT_GT(r.lineCount, 1);
    for (const auto& g : r.glyphs) EXPECT_LE(g.max.x, 300 + r.spreadPixels + 1);
}

TEST(TextLayout, CentresEachLineInTheBox) {
    TextLayoutSettings s;
    s.box = {600, 100};
    s.alignH = TextAlignH::Center;
    s.alignV = TextAlignV::Middle;
    TextLayoutResult r = Lay("Hi", s);
    float left = r.glyphs.front().min.x, right = r.glyphs.back().max.x;
    // The middle of a box 600 wide is 300; the slack allows for drawn shapes that do not fill
    // their advance evenly.
    EXPECT_NEAR((left + right) / 2, 300, 6);
    float top = std::min(r.glyphs[0].min.y, r.glyphs[1].min.y);
    EXPECT_GT(top, 10);
}

TEST(TextLayout, AutoSizeShrinksToFitTheBox) {
    TextLayoutSettings s;
    s.box = {200, 60};
    s.autoSize = true;
    s.minSize = 8;
    s.maxSize = 80;
    TextLayoutResult r = Lay("A rather long title that must shrink", s);
    EXPECT_LT(r.fontSize, 80);
    EXPECT_GE(r.fontSize, 8);
    EXPECT_LE(r.size.y, 60.5f);
    // The same text at a fixed 80 must overflow the box, or the shrinking above would prove
    // nothing.
    s.autoSize = false;
    s.fontSize = 80;
    EXPECT_GT(Lay("A rather long title that must shrink", s).size.y, 60);
}

TEST(TextLayout, FallbackListCanChangeAtRunTime) {
    auto cjk = FontLibrary::FindFamily("Noto Sans CJK SC");
    ASSERT_TRUE(cjk);
    // cjk keeps the font at hand so that it can be added back. Both changes must show in the very
    // next layout of the same text.
    FontLibrary::RemoveFallback(cjk);
    EXPECT_GT(Lay("关卡").missingGlyphs, 0);
    FontLibrary::AddFallback(cjk);
    EXPECT_EQ(Lay("关卡").missingGlyphs, 0);
    FontLibrary::ResetFallbacks();
}

TEST(RichText, UnknownTagsStayLiteralAndPlainModeKeepsEverything) {
    EXPECT_EQ(RichText::Parse("<b>x</b>").text, U"<b>x</b>");
    EXPECT_EQ(RichText::Parse("<#ffc500>Level 5</color>!").text, U"Level 5!");
    EXPECT_EQ(RichText::Parse("<color=#fff>a</color>", false).text, U"<color=#fff>a</color>");
    // A colour value that does not parse leaves its tag in the text, just like an unknown tag.
    EXPECT_EQ(RichText::Parse("<color=#zz>a").text, U"<color=#zz>a");
}

}  // namespace
}  // namespace engine
