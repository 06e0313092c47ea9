// The helpers of TGlobal that work on the UI: count-ups, the curved move, scrolling a list to a child, the
// pointer tests over the UI and the reward count texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "FoundationUiFixture.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/WorldText.h"
#include "game/foundation/TGlobal.h"

namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

// Fixture with one canvas per test, on which the tests place their labels, icons and lists.
class TGlobalUiTest : public foundation_test::FoundationUiFixture {
  protected:
    void SetUp() override {
        Start(TempRoot());
        // The canvas is made after the start because it is a scene object and needs the running
        // scene.
        canvas = &MakeCanvas();
    }
    engine::Text& MakeText() {
        GameObject& g = GameObject::Create("Label", &canvas->GetTransform());
        g.AddComponent<engine::RectTransform>();
        return g.AddComponent<engine::Text>();
    }
    engine::Canvas* canvas = nullptr;
};

TEST_F(TGlobalUiTest, CountUpShowsTheStartEveryFrameTowardsTheTargetAndEndsOnItExactly) {
    engine::Text& text = MakeText();
    // The arguments are the label, the target, the start, the duration in seconds and the text put
    // after the number.
    engine::Task<void> count = TGlobal::RunTextCount(text, 47, 10, 0.5f, "/50");
    std::vector<int> shown;
    // stoi stops at the first character that isn't a digit, so "10/50" reads as 10.
    auto value = [&] { return std::stoi(text.GetText()); };
    // Read before a frame has run, which shows that the start value is written by the call itself.
    shown.push_back(value());
    // The limit of 100 values ends the loop if the count never finishes, so the assertion below
    // can report it.
    while (!count.IsDone() && shown.size() < 100) {
        Step();
        shown.push_back(value());
    }
    ASSERT_TRUE(count.IsDone());
    EXPECT_EQ(shown.front(), 10) << "the first value is the start";
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
    EXPECT_EQ(text.GetText(), "47/50");
    // Half a second at sixty frames a second is 30 frames. The start value and the closing frames
    // account for the few extra.
    EXPECT_GE(shown.size(), 30u) << "one value a frame over half a second";
    EXPECT_LE(shown.size(), 33u);
    // The second to last value must still be below 47, so the count doesn't reach its target early
    // and then stand still.
    EXPECT_LT(shown[shown.size() - 2], 47) << "the target comes only at the end";
}

TEST_F(TGlobalUiTest, CountUpWithNothingToCountShowsTheTargetAtOnce) {
    struct Case {
        int target, start;
        float duration;
    };
    // Start equal to target, start already past the target, and no time to count in. The count
    // doesn't run downwards: 55 jumps straight to 40.
    for (Case c : {Case{40, 40, 1}, Case{40, 55, 1}, Case{40, 0, 0}}) {
        engine::Text& text = MakeText();
        engine::Task<void> count = TGlobal::RunTextCount(text, c.target, c.start, c.duration, "/40");
        EXPECT_TRUE(count.IsDone()) << c.start << " " << c.duration;
        EXPECT_EQ(text.GetText(), "40/40");
    }
    engine::Text& plain = MakeText();
    engine::Task<void> number = TGlobal::RunNumberCount(plain, 7, 7, 1);
    EXPECT_EQ(plain.GetText(), "7");
}

TEST_F(TGlobalUiTest, ACountWhoseTextIsDestroyedEndsQuietly) {
    engine::Text& text = MakeText();
    engine::Task<void> count = TGlobal::RunNumberCount(text, 100, 0, 1);
    Step(3);
    // The label goes after 3 of about 60 frames, while the count is still running. The count has
    // to notice this before its next write and end without an error, as happens when a screen
    // closes early.
    engine::Destroy(text.GetGameObject());
    Step(3);
    EXPECT_TRUE(count.IsDone());
    EXPECT_FALSE(count.IsFaulted());
}

TEST_F(TGlobalUiTest, CurvedMovePassesThroughTheRaisedMidpointAndEndsWithItsTween) {
    GameObject& g = GameObject::Create("Icon", &canvas->GetTransform());
    auto& rect = g.AddComponent<engine::RectTransform>();
    const Vector3 a{0, 0, 0}, b{400, 0, 0};
    // The midpoint is (200, 0, 0) and the direction times the height adds (0, 100, 0), so the path
    // goes through (200, 100, 0).
    engine::Task<void> move = TGlobal::MoveRectTransformCurved(rect, a, b, {0, 1, 0}, 0.5f, 100);
    float highest = 0;
    // The frame limit keeps a move that never ends from hanging the test.
    while (!move.IsDone() && engine::Time::FrameCount() < 200) {
        Step();
        highest = std::max(highest, g.GetTransform().GetPosition().y);
    }
    ASSERT_TRUE(move.IsDone());
    // The tolerance of 1 is there because frames sample the path near its top, not necessarily at
    // the top itself.
    EXPECT_NEAR(highest, 100.0f, 1.0f) << "through A + (B - A) / 2 + direction * curveHeight";
    EXPECT_EQ(g.GetTransform().GetPosition(), b);

    // The move takes five seconds, so after five frames it is still far from its end when the
    // tween is killed. If the task waited for the arrival instead of the tween, its caller would
    // hang.
    engine::Task<void> killed = TGlobal::MoveRectTransformCurved(rect, b, a, {0, -1, 0}, 5, 50);
    Step(5);
    engine::Tweens::Kill(g.GetTransform());
    Step(2);
    EXPECT_TRUE(killed.IsDone()) << "a curved move ends with its tween";
}

TEST_F(TGlobalUiTest, ScrollReachesTheChildsPositionLinearlyAndKeepsAnAxisWithNothingToScroll) {
    GameObject& viewObject = GameObject::Create("Scroll", &canvas->GetTransform());
    auto& viewRect = viewObject.AddComponent<engine::RectTransform>();
    viewRect.SetSizeDelta({400, 400});
    auto& scroll = viewObject.AddComponent<engine::ScrollRect>();
    GameObject& contentObject = GameObject::Create("Content", &viewObject.GetTransform());
    auto& content = contentObject.AddComponent<engine::RectTransform>();
    // Anchored and pivoted at the top, so the row's offset of -600 counts downwards from the
    // content's upper edge.
    content.SetAnchors({0.5f, 1}, {0.5f, 1});
    content.SetPivot({0.5f, 1});
    content.SetSizeDelta({400, 1200});  // as wide as the view: nothing to scroll across
    content.SetAnchoredPosition({0, 0});
    scroll.SetContent(&content);
    scroll.SetMovementType(engine::MovementType::Clamped);
    GameObject& childObject = GameObject::Create("Row", &contentObject.GetTransform());
    auto& child = childObject.AddComponent<engine::RectTransform>();
    child.SetAnchors({0.5f, 1}, {0.5f, 1});
    child.SetSizeDelta({400, 100});
    child.SetAnchoredPosition({0, -600});
    Step();
    // Kept for the x axis, which has to come out unchanged at the end.
    const Vector2 before = scroll.GetNormalizedPosition();
    ASSERT_NEAR(before.y, 1.0f, 1e-4f) << "the top in view";

    // Content pivot 200 above the view's centre, the row 400 below it: 1 - (600 - 0) / (1200 - 400).
    engine::Task<void> scrolling = TGlobal::ScrollToRectTransform(scroll, child, 0.5f, {0, 0});
    // Fourteen frames are a little under half of the thirty the scroll takes, so the position must
    // lie strictly between the start at 1 and the target at 0.25.
    Step(14);
    const float midway = scroll.GetNormalizedPosition().y;
    EXPECT_GT(midway, 0.25f);
    EXPECT_LT(midway, 1.0f);
    ASSERT_TRUE(StepUntil([&] { return scrolling.IsDone(); }, 40));
    EXPECT_NEAR(scroll.GetNormalizedPosition().y, 0.25f, 1e-4f);
    // Content and view are both 400 wide, so the range across is 400 - 400 = 0. Dividing by it
    // would give no usable position, so x is left alone.
    EXPECT_FLOAT_EQ(scroll.GetNormalizedPosition().x, before.x);

    // The offset moves the target to 1 - (600 + 400) / 800 = -0.25, below the bottom of the list,
    // and the result is held at 0. With a duration of 0 the position is set within the call.
    engine::Task<void> atOnce = TGlobal::ScrollToRectTransform(scroll, child, 0, {0, -400});
    EXPECT_TRUE(atOnce.IsDone());
    EXPECT_NEAR(scroll.GetNormalizedPosition().y, 0.0f, 1e-4f) << "clamped into 0..1";
}

TEST_F(TGlobalUiTest, PointerTestsCountOneHitForThePointerAndTwoForAPosition) {
    // Both forms answer true when there is no event system, so the game treats the tap as taken by
    // the UI.
    EXPECT_TRUE(TGlobal::IsPointerOverUIObject()) << "no event system: taps on 3D objects wait";
    EXPECT_TRUE(TGlobal::IsPointerOverUIObject(centre));

    MakeEventSystem();
    engine::UiImage& back = MakeImage("Back", canvas->GetTransform(), {400, 400});
    MakeImage("Front", back.GetTransform(), {100, 100});
    // Offsets are from the centre. 150 is inside Back, which reaches 200 each way, and outside
    // Front, which reaches 50.
    const Vector2 onBackOnly = ToScreen({150, 150});
    const Vector2 onNothing = ToScreen({500, 900});
    Step();

    // A queued move takes effect in the next frame, so a Step has to come between it and the
    // question.
    engine::Input::QueuePointerMove(onNothing);
    Step();
    EXPECT_FALSE(TGlobal::IsPointerOverUIObject());
    engine::Input::QueuePointerMove(onBackOnly);
    Step();
    EXPECT_TRUE(TGlobal::IsPointerOverUIObject());
    EXPECT_FALSE(TGlobal::IsPointerOverUIObject(onBackOnly)) << "one hit is not enough";
    // The centre lies on both Back and Front, which gives the two hits that the form with a
    // position asks for.
    EXPECT_TRUE(TGlobal::IsPointerOverUIObject(centre));
    EXPECT_FALSE(TGlobal::IsPointerOverUIObject(onNothing));
}

TEST_F(TGlobalUiTest, RewardTextsOfTheUiAndWorldKinds) {
    // One reward and the texts expected from the two overloads, which differ in the types they
    // handle.
    struct Row {
        RewardType type;
        int count;
        const char* contact;
        const char* ui;
        const char* world;  // "keep": the text is left as it was
    };
    // The contact "s" turns the count into a time: 900 reads x900 without it and 15m with it.
    // InfinityLifeTime is read as a time even without it. For types it doesn't handle the world
    // overload leaves the text alone, while the UI overload falls back to x and the count, even
    // for 42, which names no reward.
    const Row rows[] = {
        {RewardType::Gold, 5, "", "x5", "x5"},
        {RewardType::Item, 2, "", "x2", "keep"},
        {RewardType::Life, 3, "", "x3", "x3"},
        {RewardType::InfinityLifeTime, 3600, "", "1h", "1h"},
        {RewardType::X2_Crown, 900, "", "x900", "keep"},
        {RewardType::None, 1, "", "x1", "keep"},
        {static_cast<RewardType>(42), 1, "", "x1", "keep"},
        {RewardType::X2_Crown, 900, "s", "15m", "15m"},
        {RewardType::Item, 90, "s", "1m30s", "1m30s"},
    };
    engine::Text& ui = MakeText();
    auto& world = GameObject::Create("WorldCount").AddComponent<engine::WorldText>();
    for (const Row& r : rows) {
        // Both labels are reset for each row, so a text left alone shows as "keep" and not as the
        // result of the row before.
        ui.SetText("keep");
        world.SetText("keep");
        TGlobal::TextToReward(ui, r.type, r.count, r.contact);
        TGlobal::TextToReward(world, r.type, r.count, r.contact);
        EXPECT_EQ(ui.GetText(), r.ui) << static_cast<int>(r.type) << " " << r.contact;
        EXPECT_EQ(world.GetText(), r.world) << static_cast<int>(r.type) << " " << r.contact;
    }
}

}  // namespace
