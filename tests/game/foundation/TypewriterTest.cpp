// The typewriters: one code point per step at a fixed pace, the unrevealed rest kept in place transparent
// so shaping and layout never move, completion and removal rules, and the world-text twin.
#include "game/foundation/TextWriter.h"

#include <gtest/gtest.h>

#include "FoundationUiFixture.h"
#include "engine/text/Utf8.h"
#include "game/foundation/TextMeshWriter.h"

namespace {

using engine::GameObject;
using engine::Text;

// The static AddWriter_Static calls work through TextWriter::instance, so every test needs a live
// TextWriter object before it adds a writer.
class TypewriterTest : public foundation_test::FoundationUiFixture {
  protected:
    void SetUp() override {
        Start(TempRoot());
        canvas = &MakeCanvas();
        GameObject::Create("TextWriter").AddComponent<TextWriter>();
        // The step gives the new component a frame to start before a test uses it.
        Step();
    }
    // The instance is static and would outlive this test's scene, leaving the next test with a
    // reference to an object that is gone.
    void TearDown() override { TextWriter::instance.Reset(); }
    Text& MakeText(const std::string& name) {
        GameObject& g = GameObject::Create(name, &canvas->GetTransform());
        g.AddComponent<engine::RectTransform>().SetSizeDelta({900, 200});
        return g.AddComponent<Text>();
    }
    engine::Canvas* canvas = nullptr;
};

TEST_F(TypewriterTest, HelloAtTwoHundredthsRevealsOneLetterAFrameAndCompletesOnTheFifth) {
    Text& text = MakeText("Line");
    int completions = 0;
    // The first flag asks for the transparent tail and the second removes earlier writers of the
    // same text. At 0.02 s a letter and about 60 steps a second, these first five steps each
    // reveal one letter.
    TextWriter::AddWriter_Static(text, "Hello", 0.02f, true, true, [&] { ++completions; });
    Step();
    EXPECT_EQ(text.GetText(), "H<color=#00000000>ello</color>");
    Step(3);
    EXPECT_EQ(text.GetText(), "Hell<color=#00000000>o</color>");
    EXPECT_EQ(completions, 0);
    Step();
    // The fifth step drops the colour tag along with the last hidden letter, calls the completion
    // and removes the writer, all in the same step.
    EXPECT_EQ(text.GetText(), "Hello");
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(TextWriter::instance->Writers().empty());
    Step(3);
    EXPECT_EQ(completions, 1);
}

// Each line revealed halfway keeps every glyph where the whole line puts it; the revealed ones are the
// first code points in logical order and are visible, the rest transparent.
class TypewriterScriptTest : public TypewriterTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(TypewriterScriptTest, RevealsInLogicalOrderWithTheWholeLinesShaping) {
    const std::string line = GetParam();
    // Progress counts code points, not bytes: in UTF-8 an Arabic letter takes two bytes and a Thai
    // one three, so cutting by bytes could split a character.
    const std::u32string points = engine::Utf8::Decode(line);
    Text& whole = MakeText("Whole");
    whole.SetText(line);
    whole.ForceMeshUpdate();
    // Both texts share the canvas and the rect size, so their glyph positions can be compared
    // directly.
    Text& typed = MakeText("Typed");
    auto writer = TextWriter::AddWriter_Static(typed, line, 0.02f, true, true);
    Step(static_cast<int>(points.size()) / 2);
    // The index is read from the writer because over a longer line the steps can run ahead of the
    // 0.02 s pace.
    const int half = writer->GetCharacterIndex();
    ASSERT_GT(half, 0);
    // rfind with position 0 looks only at the start, which makes this a prefix test.
    EXPECT_EQ(typed.GetText().rfind(engine::Utf8::Encode(points.substr(0, half)), 0), 0u) << typed.GetText();
    typed.ForceMeshUpdate();

    const auto& a = whole.GetLayout().glyphs;
    const auto& b = typed.GetLayout().glyphs;
    // The loop indexes both lists with one counter, so unequal sizes have to end the test here.
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t g = 0; g < a.size(); ++g) {
        SCOPED_TRACE(g);
        EXPECT_EQ(a[g].min, b[g].min);
        EXPECT_EQ(a[g].uvMin, b[g].uvMin) << "the same shaped glyph";
        // The typed text holds colour markup that the whole one lacks, yet the indexes must match,
        // so tags do not count as characters.
        EXPECT_EQ(a[g].charIndex, b[g].charIndex);
        // Visibility goes by charIndex and not by glyph order, because in a right-to-left line the
        // first glyph need not be the first character.
        EXPECT_EQ(b[g].color.a > 0, b[g].charIndex < half);
    }
}

// Latin is the plain case, Arabic runs right to left with joined letter forms, and Thai stacks
// marks on its consonants.
INSTANTIATE_TEST_SUITE_P(Scripts, TypewriterScriptTest,
                         ::testing::Values("Welcome back, captain!", "مرحبا بك في القرية",
                                           "สวัสดีครับ ยินดีต้อนรับ"));

TEST_F(TypewriterTest, AddingWithRemoveFirstStopsTheOldWriterWithoutItsCompletion) {
    Text& text = MakeText("Line");
    int first = 0, second = 0;
    TextWriter::AddWriter_Static(text, "First line", 0.02f, true, true, [&] { ++first; });
    Step(2);
    TextWriter::AddWriter_Static(text, "Hi", 0.02f, false, true, [&] { ++second; });
    // "Hi" needs two steps; the others would let the old writer, with most of its ten characters
    // left, overwrite the text if it were still there.
    Step(5);
    EXPECT_EQ(text.GetText(), "Hi");
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(TypewriterTest, QuickShowCompletesEveryWriterAtOnce) {
    Text& a = MakeText("A");
    Text& b = MakeText("B");
    Text& c = MakeText("C");
    int done[3] = {0, 0, 0};
    TextWriter::AddWriter_Static(a, "Alpha", 0.5f, true, true, [&] { ++done[0]; });
    TextWriter::AddWriter_Static(b, "Beta", 0.5f, true, true, [&] {
        ++done[1];
        // This adds a writer while WriteAllAndDestroy is going through them. It must neither
        // survive nor replace "Beta", and its last argument is false, so it does not remove the
        // others itself.
        TextWriter::AddWriter_Static(b, "again", 0.5f, true, false);  // dropped with its text's writers
    });
    TextWriter::AddWriter_Static(c, "", 0.5f, true, true, [&] { ++done[2]; });
    // At 0.5 s a letter one step cannot finish "Alpha" or "Beta", but it completes the empty line,
    // whose count must still be 1 after the quick show.
    Step();
    TextWriter::WriteAllAndDestroy();
    EXPECT_EQ(a.GetText(), "Alpha");
    EXPECT_EQ(b.GetText(), "Beta");
    EXPECT_EQ(c.GetText(), "");
    EXPECT_EQ(done[0], 1);
    EXPECT_EQ(done[1], 1);
    EXPECT_EQ(done[2], 1) << "the empty line completed on its first step";
    EXPECT_TRUE(TextWriter::instance->Writers().empty());
}

TEST_F(TypewriterTest, AWriterWhoseTextIsGoneStaysAndLogsOnceWhileTheOthersGoOn) {
    Text& gone = MakeText("Gone");
    Text& kept = MakeText("Kept");
    TextWriter::AddWriter_Static(gone, "abc", 0.02f, false, true);
    TextWriter::AddWriter_Static(kept, "xyz", 0.02f, false, true);
    engine::Destroy(gone.GetGameObject());
    engine::LogCapture log;
    // Five steps finish the three letters of "xyz" and pass over the dead writer repeatedly, so a
    // message on each frame would give a count above 1.
    Step(5);
    EXPECT_EQ(kept.GetText(), "xyz");
    EXPECT_EQ(TextWriter::instance->Writers().size(), 1u);
    EXPECT_EQ(log.Count("its text was destroyed"), 1u);
}

TEST_F(TypewriterTest, TheWorldTextTwinWritesSpeechBubbles) {
    // The twin has an instance of its own, separate from the TextWriter made in SetUp, so it needs
    // its own object.
    GameObject::Create("TextMeshWriter").AddComponent<TextMeshWriter>();
    Step();
    auto& bubble = GameObject::Create("Bubble").AddComponent<engine::WorldText>();
    auto writer = TextMeshWriter::AddWriter_Static(bubble, "Yo!", 0.02f, true, true);
    ASSERT_TRUE(writer);
    Step();
    EXPECT_EQ(bubble.GetText(), "Y<color=#00000000>o!</color>");
    EXPECT_TRUE(writer->IsActive());
    // The returned handle can still be asked after the writer has finished, which is how a caller
    // learns that the bubble is complete.
    Step(2);
    EXPECT_FALSE(writer->IsActive());
    EXPECT_EQ(bubble.GetText(), "Yo!");
    // TearDown resets only TextWriter's instance, so this one is reset here.
    TextMeshWriter::instance.Reset();
}

}  // namespace
