// The line-by-line narration: the text cut at every line feed, each line replacing the last and fading in
// over 0.85 s, the next after the pause, and the end called once before the handler's object goes.
#include "game/foundation/TextDisplayHandler.h"

#include <gtest/gtest.h>

#include "FoundationUiFixture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "game/foundation/TextDisplayUtility.h"

namespace {

using engine::GameObject;

// A text with n line feeds gives n + 1 pieces: "a\n\nb" has two feeds and so three pieces, the
// middle one empty.
TEST(TextDisplayHandlerSplit, CutsAtEveryLineFeedAndKeepsEmptyPieces) {
    using V = std::vector<std::string>;
    EXPECT_EQ(TextDisplayHandler::SplitTextIntoParts("one line"), V{"one line"});
    // The parentheses keep the comma between the braces from splitting the macro's arguments.
    EXPECT_EQ(TextDisplayHandler::SplitTextIntoParts("first\nsecond"), (V{"first", "second"}));
    EXPECT_EQ(TextDisplayHandler::SplitTextIntoParts("first\n"), (V{"first", ""}));
    EXPECT_EQ(TextDisplayHandler::SplitTextIntoParts("a\n\nb"), (V{"a", "", "b"}));
    // V{""} holds one empty string; it is not an empty vector, so even an empty text has a part to
    // show.
    EXPECT_EQ(TextDisplayHandler::SplitTextIntoParts(""), V{""});
}

class TextDisplayHandlerTest : public foundation_test::FoundationUiFixture {
  protected:
    void SetUp() override {
        Start(TempRoot());
        GameObject& g = GameObject::Create("Narration", &MakeCanvas().GetTransform());
        g.AddComponent<engine::RectTransform>().SetSizeDelta({900, 200});
        text = &g.AddComponent<engine::Text>();
    }
    static bool HandlerLeft() { return engine::FindObjectOfType<TextDisplayHandler>() != nullptr; }
    engine::Text* text = nullptr;
};

TEST_F(TextDisplayHandlerTest, TwoLinesFadeInOneAfterThePauseThenTheEndRunsOnceAndTheHandlerGoes) {
    int done = 0;
    TextDisplayUtility::AddWriter_Static(*text, "The storm has passed.\nThe sea is calm again.", 1.5f,
                                         [&] { ++done; });
    EXPECT_EQ(text->GetText(), "The storm has passed.");
    // No step has run yet, so the first line and its zero alpha are set inside the
    // AddWriter_Static call itself.
    EXPECT_FLOAT_EQ(text->GetColor().a, 0);
    Step(30);  // half of the fade
    EXPECT_GT(text->GetColor().a, 0.2f);
    EXPECT_LT(text->GetColor().a, 1);
    Step(25);  // 0.85 s in: the first line is in
    EXPECT_FLOAT_EQ(text->GetColor().a, 1);
    Step(85);  // 1.4 s of the pause
    EXPECT_EQ(text->GetText(), "The storm has passed.");
    // About 60 steps make a second, so 30 + 25 + 85 + 8 = 148 steps are about 2.47 s, just past
    // the 0.85 s fade plus the 1.5 s pause (2.35 s).
    Step(8);
    EXPECT_EQ(text->GetText(), "The sea is calm again.") << "the second line replaces the first";
    EXPECT_LT(text->GetColor().a, 0.5f);
    EXPECT_EQ(done, 0);
    // Sixty steps leave room for the second fade but not for another 1.5 s pause, so the end must
    // follow the last fade directly.
    ASSERT_TRUE(StepUntil([&] { return done > 0; }, 60));
    EXPECT_FLOAT_EQ(text->GetColor().a, 1);
    Step(5);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(HandlerLeft());
}

TEST_F(TextDisplayHandlerTest, ATextWithoutLineFeedsIsOneFadeThenTheEnd) {
    int done = 0;
    // The reference dies with the handler's object, so the handler is read only before the steps
    // that let it finish.
    TextDisplayHandler& handler =
        TextDisplayUtility::AddWriter_Static(*text, "Only line.", 3, [&] { ++done; });
    EXPECT_EQ(handler.GetGameObject().GetName(), "TextDisplayHandlerObject");
    EXPECT_EQ(handler.textParts.size(), 1u);
    ASSERT_TRUE(StepUntil([&] { return done > 0; }, 60));
    // 200 steps outlast the 3 s pause, so a second call of the end made after it would be counted.
    Step(200);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(text->GetText(), "Only line.");
    EXPECT_FALSE(HandlerLeft());
}

TEST_F(TextDisplayHandlerTest, AHandlerDestroyedDuringThePauseShowsNoFurtherLine) {
    int done = 0;
    TextDisplayHandler& handler = TextDisplayUtility::AddWriter_Static(*text, "One\nTwo", 1, [&] { ++done; });
    // One second in, the first fade is over and the 1 s pause has begun; "Two" would be due at
    // 1.85 s, well within the 120 steps that follow.
    Step(60);
    engine::Destroy(handler.GetGameObject());
    Step(120);
    EXPECT_EQ(text->GetText(), "One");
    EXPECT_EQ(done, 0);
}

}  // namespace
