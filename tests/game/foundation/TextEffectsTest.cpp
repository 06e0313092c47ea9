// Outline and colour helpers of UI texts: hex colours, the linear 8-bit outline beside the emission colour
// as given, and the outline component sized from the font.
#include "game/foundation/TextMeshProUGUIExtensions.h"

#include <gtest/gtest.h>

#include "FoundationUiFixture.h"
#include "game/foundation/TextMeshProOutline.h"

namespace {

using engine::Color;
using Ext = TextMeshProUGUIExtensions;

class TextEffectsTest : public foundation_test::FoundationUiFixture {
  protected:
    void SetUp() override { Start(TempRoot()); }
    engine::Text& MakeText() {
        auto& g = engine::GameObject::Create("Label", &MakeCanvas().GetTransform());
        g.AddComponent<engine::RectTransform>();
        return g.AddComponent<engine::Text>();
    }
};

TEST_F(TextEffectsTest, HexColoursParseAndAnythingElseGivesWhiteWithAWarning) {
    // The digit pairs are 87, 14 and 130, each divided by 255; alpha is 1 because the string
    // carries none.
    EXPECT_EQ(Ext::HexToRGB("#570e82"), Color(0x57 / 255.0f, 0x0e / 255.0f, 0x82 / 255.0f, 1));
    engine::LogCapture log;
    // The four cases are non-hex digits, a missing #, an empty string and five digits instead of
    // six.
    for (const char* bad : {"#zzzzzz", "7936cf", "", "#12345"}) {
        EXPECT_EQ(Ext::HexToRGB(bad), Color::White()) << bad;
        // Calling back() on an empty list is undefined, so this check has to stop the test first.
        ASSERT_FALSE(log.Lines().empty());
        EXPECT_NE(log.Lines().back().find(std::string("Invalid hex color format: ") + bad),
                  std::string::npos);
    }
}

TEST_F(TextEffectsTest, TheOutlineIsLinearEightBitWhileTheEmissionKeepsTheColourAsGiven) {
    engine::Text& text = MakeText();
    // White is the same in sRGB and in linear space, so outline and emission agree here; only the
    // grey below tells the two paths apart.
    Ext::SetOutline(text, "#ffffff", 0.3f);
    EXPECT_EQ(text.GetOutlineColor(), Color::White());
    EXPECT_EQ(text.GetMaterialColor("_EmissionColor"), Color::White());
    EXPECT_FLOAT_EQ(text.GetOutlineWidth(), 0.3f);

    const Color grey(0.5f, 0.5f, 0.5f, 0.5f);
    Ext::SetOutline(text, grey, 0.2f);
    const Color outline = text.GetOutlineColor();
    EXPECT_FLOAT_EQ(outline.r, 55 / 255.0f) << "0.5 in sRGB is 0.214 linear, 54.6 of 255";
    // Alpha skips the sRGB curve: it is only scaled to 255 and rounded, where the curve would have
    // given 55 as it does for red.
    EXPECT_FLOAT_EQ(outline.a, 128 / 255.0f) << "127.5 rounds to the even 128";
    EXPECT_EQ(text.GetMaterialColor("_EmissionColor"), grey);

    Ext::SetOutlineSize(text, 0.1f);
    EXPECT_FLOAT_EQ(text.GetOutlineWidth(), 0.1f);
    // The hex overload has to give the same colour as HexToRGB. The text is passed as a pointer
    // here, unlike in SetOutline, which is why a null can reach the next call.
    Ext::SetColor(&text, "#7936cf");
    EXPECT_EQ(text.GetColor(), Ext::HexToRGB("#7936cf"));
    Ext::SetColor(nullptr, Color::Red());  // a missing text is ignored
}

TEST_F(TextEffectsTest, TheOutlineComponentSizesFromTheFontAndRecolours) {
    engine::Text& text = MakeText();
    text.SetFontSize(60);
    auto& outline = text.GetGameObject().AddComponent<TextMeshProOutline>();
    // The width is read after a step, so that the component has had a frame in which to find its
    // text and size the outline.
    Step();
    EXPECT_NEAR(text.GetOutlineWidth(), 0.6f, 1e-6f);
    // Channels are given as 0 to 255. Colour and width both change inside this call, with no step
    // between it and the checks, and the width goes from 0.6 to 0.75.
    outline.ChangerColor(255, 0, 0, 255);
    EXPECT_EQ(outline.outlineColor, Color::Red());
    EXPECT_FLOAT_EQ(text.GetOutlineWidth(), 0.75f);
    EXPECT_EQ(text.GetOutlineColor(), Color::Red());

    engine::LogCapture log;
    // Without a text on its object the component logs the problem during the step and the test
    // runs on.
    engine::GameObject::Create("NoText").AddComponent<TextMeshProOutline>();
    Step();
    EXPECT_TRUE(log.Contains("the text component is missing"));
}

}  // namespace
