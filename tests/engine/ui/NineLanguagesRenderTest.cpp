// Draws a rounded panel with one line in each of the game's nine languages under a private virtual
// display, and checks that every line's box has ink, that no character fell back to an empty box, and
// that the panel's corners are round. Writes the picture to nine-languages.png in the test's temporary folder
// (or $ZORV_SCREENSHOT_DIR).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "../render/XvfbDisplay.h"
#include "UiFixture.h"
#include "engine/render/Sprite.h"
#include "engine/render/Window.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRenderPass.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "tests/support/GlLeakSuppressions.h"
#include "tests/support/TempDir.h"

namespace engine {
namespace {

// The locale also names the row object, labels failures and picks out the line to be
// right-aligned.
struct Line {
    const char* locale;
    const char* text;
};

const Line kLines[] = {
    {"en", "Tap three matching toys to clear them!"},
    {"ar", "اضغط على ثلاث ألعاب متطابقة لإزالتها!"},
    {"zh", "点击三个相同的玩具来消除它们！"},
    {"fr", "Touchez trois jouets identiques pour les retirer !"},
    {"id", "Ketuk tiga mainan yang sama untuk menghapusnya!"},
    {"pt", "Toque em três brinquedos iguais para removê-los!"},
    {"es", "¡Toca tres juguetes iguales para quitarlos!"},
    {"th", "แตะของเล่นที่เหมือนกันสามชิ้นเพื่อเก็บมัน!"},
    {"vi", "Chạm vào ba món đồ chơi giống nhau để xóa chúng!"},
};

// A white rounded square whose edge fades over `soft` pixels: a sliced panel (soft 1) or its shadow.
std::shared_ptr<Sprite> RoundedSprite(int size, float radius, float soft) {
    // Four bytes per pixel, RGBA. The radius must not exceed half the size, because std::clamp
    // below needs its lower bound, radius, to be no greater than size - radius.
    std::vector<std::uint8_t> px(static_cast<std::size_t>(size * size * 4));
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // The nearest point of the inner square, inset by the radius, to this pixel's centre.
            // Within that square the distance is 0; beside an edge it is measured straight out,
            // and in a corner from the arc's centre, which is what rounds it.
            const float cx = std::clamp(x + 0.5f, radius, size - radius);
            const float cy = std::clamp(y + 0.5f, radius, size - radius);
            const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
            // Exactly half at the radius, with the fade spread evenly to both sides. For size 128,
            // radius 48 and soft 1.5, a pixel halfway along an edge has d = 47.5 and a = 0.83,
            // while the corner pixel has d = 67.2 and clamps to 0.
            const float a = std::clamp((radius - d) / soft + 0.5f, 0.0f, 1.0f);
            const std::size_t i = static_cast<std::size_t>((y * size + x) * 4);
            px[i] = px[i + 1] = px[i + 2] = 255;
            // Smoothstep eases both ends of the fade, so 0.83 becomes about 0.93 and is stored as
            // 236. The added 0.5 rounds to nearest, as the cast would truncate. Colour stays white
            // so that SetColor alone decides the tint.
            px[i + 3] = static_cast<std::uint8_t>(a * a * (3 - 2 * a) * 255 + 0.5f);
        }
    return Sprite::Create(std::make_shared<Texture>(size, size, std::move(px)), "rounded");
}

// Brightness from 0 to 255 in whole numbers, weighting red, green and blue by 0.3, 0.6 and 0.1. It
// is enough for comparing text with its row.
int Luma(const Image::Pixel& p) {
    return (p.r * 3 + p.g * 6 + p.b) / 10;
}

// Holds one display, window and render pass for the whole process, so that the tests of both
// suites share them. SetUp guarantees a window, and with it a pass, before a test body runs.
class NineLanguagesRenderTest : public test::UiFixture {
  protected:
    static void SetUpTestSuite() {
        // GoogleTest calls this once per suite, and the alias further down forms a second suite on
        // the same class. The guard keeps that second call from making another window and pass.
        if (display) return;
        static test::XvfbDisplay server;  // stopped at exit, after the last test
        display = &server;
        // The window stays null here, and SetUp then skips each test on the same condition.
        if (!display->IsReady()) return;
        window =
            Window::Create(WindowDef{.width = 540, .height = 960, .title = "ui test", .vsync = false}, error)
                .release();
        if (window) pass = new UiRenderPass();
    }

    void SetUp() override {
        // A machine without the virtual display skips the tests, whereas a display on which no
        // window could be made is a failure, reported with the error kept from suite setup.
        if (!display->IsReady()) GTEST_SKIP() << "Xvfb is not available";
        ASSERT_TRUE(window) << error;
        window->RefreshSize();
    }

    static inline test::XvfbDisplay* display = nullptr;
    static inline Window* window = nullptr;
    static inline UiRenderPass* pass = nullptr;
    static inline std::string error;
};

TEST_F(NineLanguagesRenderTest, PanelShowsEveryLanguageWithInkAndNoMissingGlyphs) {
    const Color background{0.99f, 0.80f, 0.55f, 1};  // the warm backdrop behind popups
    const Color panelColor{1.0f, 0.98f, 0.95f, 1};
    Canvas& canvas = MakeCanvas("Canvas", "PopUp", 0);
    Transform& root = canvas.GetTransform();
    const Vector2 panelSize{960, 1500};

    // Larger than the panel by 18 units on each side and moved down by 16, so it shows 18 at the
    // left and right, 2 above and 34 below.
    UiImage& shadow = MakeImage("Shadow", root, panelSize + Vector2{36, 36}, {0, -16});
    shadow.SetSprite(RoundedSprite(128, 56, 40));
    shadow.SetType(ImageType::Sliced);
    shadow.SetBorder({64, 64, 64, 64});
    shadow.SetColor({0.55f, 0.28f, 0.05f, 0.28f});

    UiImage& panel = MakeImage("Panel", root, panelSize);
    panel.SetSprite(RoundedSprite(128, 48, 1.5f));
    panel.SetType(ImageType::Sliced);
    // The borders equal the corner radius, so the arcs lie in the corner slices and only the plain
    // 32-pixel middle of the 128-pixel sprite stretches.
    panel.SetBorder({48, 48, 48, 48});
    panel.SetColor(panelColor);

    RectTransform& titleRect = MakeRect("Title", panel.GetTransform(), {880, 120});
    titleRect.SetAnchors({0.5f, 1}, {0.5f, 1});
    titleRect.SetPivot({0.5f, 1});
    titleRect.SetAnchoredPosition({0, -40});
    Text& title = titleRect.GetGameObject().AddComponent<Text>();
    title.SetText("Choose your language");
    title.SetFontSize(64);
    title.SetAlignment(TextAlignH::Center, TextAlignV::Middle);
    title.SetColor({1.0f, 0.62f, 0.12f, 1});
    title.SetOutlineColor({0.55f, 0.25f, 0.02f, 1});
    title.SetOutlineWidth(0.3f);

    RectTransform& list = MakeRect("Lines", panel.GetTransform());
    list.SetAnchors({0, 0}, {1, 1});
    list.SetOffsetMin({50, 50});
    // The title ends 40 + 120 = 160 units below the panel's top, so starting the list at 190
    // leaves a gap of 30. The list is 1500 - 50 - 190 = 1260 units high.
    list.SetOffsetMax({-50, -190});
    auto& column = list.GetGameObject().AddComponent<VerticalLayoutGroup>();
    column.SetSpacing(18);
    column.SetChildControlWidth(true);
    column.SetChildControlHeight(true);

    std::vector<Text*> texts;
    std::vector<UiImage*> rows;
    const Color rowColors[2] = {{1.0f, 0.93f, 0.84f, 1}, {0.92f, 0.95f, 1.0f, 1}};
    for (std::size_t i = 0; i < std::size(kLines); ++i) {
        UiImage& row = MakeImage(kLines[i].locale, list.GetTransform());
        row.SetSprite(RoundedSprite(64, 24, 1.5f));
        row.SetType(ImageType::Sliced);
        row.SetBorder({24, 24, 24, 24});
        row.SetColor(rowColors[i % 2]);
        rows.push_back(&row);
        RectTransform& textRect = MakeRect("text", row.GetTransform());
        textRect.SetAnchors({0, 0}, {1, 1});
        // This inset keeps a strip of bare row to the left of the text, 14 pixels wide at the
        // canvas's half scale, which the brightness sample below relies on.
        textRect.SetOffsetMin({28, 8});
        textRect.SetOffsetMax({-28, -8});
        Text& text = textRect.GetGameObject().AddComponent<Text>();
        text.SetText(kLines[i].text);
        text.SetFontSize(40);
        // With wrapping off, a long translation has to fit by shrinking, down to 24 at the least,
        // and cannot break into a second line. The lineCount check below holds it to that.
        text.SetAutoSizing(true, 24, 40);
        text.SetWordWrapping(false);
        // The std::string makes this compare characters; two const char pointers would compare
        // addresses. Arabic reads from right to left, so its line starts at the right.
        text.SetAlignment(std::string(kLines[i].locale) == "ar" ? TextAlignH::Right : TextAlignH::Left,
                          TextAlignV::Middle);
        text.SetColor({0.18f, 0.16f, 0.30f, 1});
        texts.push_back(&text);
    }
    Frames(2);

    std::optional<Image> image = pass->DrawToImage(ui, Screen::Width(), Screen::Height(), background);
    ASSERT_TRUE(image);
    const TempDir output("zorv-nine-languages");
    const std::string path = output.ScreenshotPath("nine-languages.png");
    EXPECT_TRUE(image->SavePng(path)) << path;

    for (std::size_t i = 0; i < texts.size(); ++i) {
        // Needed beside the ink count, since the empty box drawn for a missing character is ink
        // too.
        EXPECT_EQ(texts[i]->GetLayout().missingGlyphs, 0) << kLines[i].locale;
        EXPECT_EQ(texts[i]->GetLayout().lineCount, 1) << kLines[i].locale;
        const Rect box = RectTransformUtility::GetScreenRect(texts[i]->GetRectTransform(), nullptr);
        // Taken 6 pixels left of the text box, within the 14-pixel strip, and at mid height, away
        // from the rounded corners. Sampling each row gives a reference for its own colour.
        const int rowLuma =
            Luma(image->AtScreen(static_cast<int>(box.x) - 6, static_cast<int>(box.Center().y)));
        // By the colours set above, a row has a brightness of about 240 and the text about 46, so
        // ink is anything below roughly 160. Faint antialiased edge pixels are not counted.
        int ink = 0;
        for (int y = static_cast<int>(box.y); y < static_cast<int>(box.YMax()); ++y)
            for (int x = static_cast<int>(box.x); x < static_cast<int>(box.XMax()); ++x)
                if (Luma(image->AtScreen(x, y)) < rowLuma - 80) ++ink;
        EXPECT_GT(ink, 150) << kLines[i].locale << " has no ink in its box";
    }
    // Round corners: the panel's very corner shows what is behind it, a little inside is the panel.
    const Rect p = RectTransformUtility::GetScreenRect(panel.GetRectTransform(), nullptr);
    // The 48-unit radius is 24 pixels on screen. A point 2 pixels in from both edges is about 31
    // pixels from the arc's centre and so outside it, while 30 pixels in is past the curve.
    const Image::Pixel corner =
        image->AtScreen(static_cast<int>(p.XMax()) - 2, static_cast<int>(p.YMax()) - 2);
    const Image::Pixel inside =
        image->AtScreen(static_cast<int>(p.XMax()) - 30, static_cast<int>(p.YMax()) - 30);
    // Blue separates the two best: about 242 on the panel against 140 for the backdrop, while
    // their reds are nearly equal.
    EXPECT_GT(std::abs(corner.b - inside.b), 40) << "the corner is not cut round";
}

// The same display and pass serve other UI drawing checks.
using UiRenderTest = NineLanguagesRenderTest;

TEST_F(UiRenderTest, GrayscaleImageDrawsItsSpriteInItsLuminance) {
    Canvas& canvas = MakeCanvas();
    std::vector<std::uint8_t> red(16 * 16 * 4);
    // Sets red and alpha of each pixel and leaves green and blue at 0, giving opaque pure red.
    for (std::size_t i = 0; i < red.size(); i += 4) red[i] = red[i + 3] = 255;
    auto sprite = Sprite::Create(std::make_shared<Texture>(16, 16, red), "red");
    UiImage& plain = MakeImage("Plain", canvas.GetTransform(), {200, 200}, {-200, 0});
    plain.SetSprite(sprite);
    UiImage& gray = MakeImage("Locked", canvas.GetTransform(), {200, 200}, {200, 0});
    gray.SetSprite(sprite);
    gray.SetMaterial(UiMaterial::Grayscale);
    Frames(2);

    // On black, an image that failed to draw would read 0 and miss both the red and the grey
    // expectation.
    std::optional<Image> image = pass->DrawToImage(ui, Screen::Width(), Screen::Height(), Color::Black());
    ASSERT_TRUE(image);
    // The canvas is drawn at half scale on the 540x960 window, so offsets of -200 and 200 units
    // put the image centres 100 pixels either side of x = 270.
    const Image::Pixel p = image->AtScreen(270 - 100, 480), g = image->AtScreen(270 + 100, 480);
    EXPECT_GT(p.r, 240);
    EXPECT_LT(p.g, 10);
    // 0.299 * 255 is about 76. The equal channels checked next show that the result is a true grey
    // and not merely a darker red.
    EXPECT_NEAR(g.r, 76, 3);  // 0.299 of full red
    EXPECT_EQ(g.r, g.g);
    EXPECT_EQ(g.g, g.b);
}

}  // namespace
}  // namespace engine
