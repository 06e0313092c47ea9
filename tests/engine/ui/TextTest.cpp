// The Text component on top of the text layout: it lays out again only when glyphs move, recolours without
// a layout, honours colour tags and the per-character hook, and feeds its size to layouts.
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/text/FontLibrary.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/WorldText.h"

namespace engine {
namespace {

using test::UiFixture;

// Drives one label through whole frames and judges it from outside: the layout counter tells
// whether glyphs were placed again, and the world mesh shows what would be drawn. MakeText builds
// a canvas and a label and runs one frame, so its callers start from a finished first layout. The
// tests then change a property, run frames so the change is taken up, and compare the counter, the
// vertices or the rectangle. The world text test needs no canvas and reads the UI system's
// separate world list instead.
class TextTest : public UiFixture {
  protected:
    Text& MakeText(const std::string& value, Vector2 size = {600, 200}) {
        Canvas& canvas = MakeCanvas();
        RectTransform& rt = MakeRect("label", canvas.GetTransform(), size);
        Text& text = rt.GetGameObject().AddComponent<Text>();
        text.SetText(value);
        Frames();
        return text;
    }
    static const UiMesh& Mesh(const Text& t) { return t.GetWorldMesh(); }
    // A visible glyph owns six vertices in a row, so glyph 2 starts at vertex 12, and its first
    // vertex stands for the whole glyph. The index must stay below the vertex count divided by
    // six.
    static Color GlyphColor(const Text& t, int glyph) { return t.GetWorldMesh().vertices[glyph * 6].color; }
};

TEST_F(TextTest, LaysOutAgainOnlyWhenSomethingMovesTheGlyphs) {
    Text& text = MakeText("Level 12");
    ASSERT_EQ(text.GetLayoutCount(), 1);
    ASSERT_EQ(Mesh(text).vertices.size(), 7u * 6u);  // seven visible glyphs, the space draws nothing

    text.SetColor(Color::Red());
    text.SetOutlineColor(Color::Black());
    text.SetOutlineWidth(0.2f);
    // A move shifts the vertices in the world but not the glyphs within the box, so it belongs
    // with the colour changes and must leave the counter at 1.
    text.GetRectTransform().SetAnchoredPosition({40, 40});
    Frames(3);
    EXPECT_EQ(text.GetLayoutCount(), 1);
    EXPECT_EQ(GlyphColor(text, 0), Color::Red());
    EXPECT_FLOAT_EQ(Mesh(text).subMeshes[0].sdf.outlineWidth, 0.2f);

    text.SetText("Level 12");  // the same text is no change
    Frames();
    EXPECT_EQ(text.GetLayoutCount(), 1);
    text.SetText("Level 13");
    Frames();
    EXPECT_EQ(text.GetLayoutCount(), 2);
    text.SetFontSize(48);
    Frames();
    EXPECT_EQ(text.GetLayoutCount(), 3);
    // The text is unchanged here, but a box narrowed from 600 to 300 can break lines elsewhere, so
    // the new width costs a layout.
    text.GetRectTransform().SetSizeDelta({300, 200});
    Frames();
    EXPECT_EQ(text.GetLayoutCount(), 4);
    // No frame runs after this call: the forced update lays out at once, even though nothing has
    // changed since the last count.
    text.ForceMeshUpdate();
    EXPECT_EQ(text.GetLayoutCount(), 5);
}

TEST_F(TextTest, ColourTagsColourTheirSpanAndNeverOutshineAFadingText) {
    Text& text = MakeText("ab<color=#00FF0080>cd</color>e");
    text.SetColor({1, 1, 1, 1});
    Frames();
    EXPECT_EQ(GlyphColor(text, 0), Color::White());
    // Tags take up no glyph index, so a, b, c, d, e are 0 to 4 and glyph 2 is the first tagged
    // one. The tag's last two hex digits, 80, are 128 of 255.
    EXPECT_EQ(GlyphColor(text, 2), (Color{0, 1, 0, 128 / 255.0f}));
    EXPECT_EQ(GlyphColor(text, 4), Color::White());
    text.SetAlpha(0.25f);
    Frames();
    // The smaller alpha wins: the tag's 0.502 against the text's 0.25 gives 0.25. Multiplying the
    // two would give about 0.125 and fail here.
    EXPECT_FLOAT_EQ(GlyphColor(text, 2).a, 0.25f);
    text.SetRichText(false);  // the tag becomes text
    Frames();
    EXPECT_GT(Mesh(text).vertices.size(), 5u * 6u);
}

TEST_F(TextTest, CharacterHookRecoloursSingleCharactersWithoutALayout) {
    Text& text = MakeText("Hello");
    int shown = 2;
    text.SetCharacterColorHook([&](int index, const Color& c) { return index < shown ? c : c.WithAlpha(0); });
    Frames();
    EXPECT_EQ(GlyphColor(text, 1).a, 1);
    EXPECT_EQ(GlyphColor(text, 2).a, 0);
    shown = 4;
    // The hook reads shown by reference, so changing the variable tells the text nothing. This
    // call asks for new vertex colours, and the layout count below stays at 1.
    text.SetVerticesDirty();
    Frames();
    EXPECT_EQ(GlyphColor(text, 3).a, 1);
    EXPECT_EQ(GlyphColor(text, 4).a, 0);
    EXPECT_EQ(text.GetLayoutCount(), 1);
}

TEST_F(TextTest, MaterialColoursAreKeptAndTheFaceColourReachesTheMesh) {
    Text& text = MakeText("x");
    text.SetMaterialColor("_EmissionColor", {0.5f, 0.5f, 0.5f, 1});
    text.SetMaterialColor("_FaceColor", {1, 0, 0, 1});
    Frames();
    EXPECT_EQ(text.GetMaterialColor("_EmissionColor"), (Color{0.5f, 0.5f, 0.5f, 1}));
    EXPECT_EQ(Mesh(text).subMeshes[0].sdf.faceColor, (Color{1, 0, 0, 1}));
    // A colour name that was never set reads back as clear.
    EXPECT_EQ(text.GetMaterialColor("_Nothing"), Color::Clear());
}

TEST_F(TextTest, ShapedScriptsHaveNoMissingGlyphs) {
    for (const char* line : {"مرحبا بك", "สวัสดีครับ", "欢迎回来", "Tiếng Việt"}) {
        Text& text = MakeText(line);
        EXPECT_EQ(text.GetLayout().missingGlyphs, 0) << line;
        // An empty layout would also report no missing glyphs, so the check above proves something
        // only together with this one.
        EXPECT_FALSE(text.GetLayout().glyphs.empty()) << line;
    }
}

TEST_F(TextTest, ContentSizeFitterGrowsTheBoxToTheText) {
    Text& text = MakeText("Short");
    auto& fitter = text.GetGameObject().AddComponent<ContentSizeFitter>();
    fitter.SetHorizontalFit(FitMode::PreferredSize);
    Frames();
    const float shortWidth = text.GetRectTransform().GetRect().width;
    text.SetText("A much longer label");
    Frames();
    // The fitter has already replaced the 600 units given by MakeText, so both widths compared
    // here come from the text. Nineteen characters against five leave ample room for a factor of
    // two in a proportional font.
    EXPECT_GT(text.GetRectTransform().GetRect().width, shortWidth * 2);
    EXPECT_NEAR(text.GetRectTransform().GetRect().width, text.GetPreferredSize().x, 0.01f);
}

TEST_F(TextTest, WorldTextLiesOnItsObjectsPlaneInWorldUnits) {
    GameObject& g = GameObject::Create("bubble");
    g.GetTransform().SetPosition({5, 2, 0});
    auto& t = g.AddComponent<WorldText>();
    t.SetText("Hi");
    t.SetFontSize(1);
    t.SetAlignment(TextAlignH::Center, TextAlignV::Middle);
    t.SetSize({4, 2});
    Frames();
    const UiMesh& mesh = t.GetWorldMesh();
    ASSERT_EQ(mesh.vertices.size(), 12u);
    for (const UiVertex& v : mesh.vertices) {
        // A box of 4 by 2 centred on (5, 2) spans x from 3 to 7 and y from 1 to 3, so the
        // tolerances are half its size.
        EXPECT_NEAR(v.position.x, 5, 2.0f);
        EXPECT_NEAR(v.position.y, 2, 1.0f);
        EXPECT_EQ(v.position.z, 0);
    }
    const UiDrawList& list = ui.GetWorldTextList();
    EXPECT_EQ(list.vertices.size(), 12u);
    const auto version = list.version;
    Frames(2);
    EXPECT_EQ(ui.GetWorldTextList().version, version);  // unchanged: not rebuilt
}

}  // namespace
}  // namespace engine
