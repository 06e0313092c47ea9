// The primary pointer's per-frame state from queued events.
#include "engine/input/Input.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

class InputTest : public ::testing::Test {
  protected:
    // Input keeps static state, so it is reset on both sides of a test to keep queued events and a
    // held button from reaching the next one.
    void SetUp() override { Input::Reset(); }
    void TearDown() override {
        Input::Reset();
        // The query is static too; left in place, it would answer for later tests.
        Input::SetPointerOverUiQuery(nullptr);
    }
};

TEST_F(InputTest, PressHoldAndReleaseEachShowForOneFrame) {
    Input::QueuePointerDown({10, 20});
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::MousePosition(), (Vector2{10, 20}));
    Input::QueuePointerMove({15, 25});
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    // The delta is the movement since the previous frame: 15 - 10 and 25 - 20.
    EXPECT_EQ(Input::GetPointer().delta, (Vector2{5, 5}));
    Input::QueuePointerUp({15, 25});
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    // A frame without events clears the release.
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(1));
}

TEST_F(InputTest, ALetterKeyReadsPressedForExactlyOneFrameInEitherCase) {
    Input::QueueKeyDown('P');
    Input::QueueKeyDown('?');
    // Queued keys stay invisible until BeginFrame takes them in.
    EXPECT_FALSE(Input::GetKeyDown('p'));
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetKeyDown('p'));
    EXPECT_TRUE(Input::GetKeyDown('P'));
    EXPECT_FALSE(Input::GetKeyDown('l'));
    EXPECT_FALSE(Input::GetKeyDown('?'));
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetKeyDown('p'));
}

TEST_F(InputTest, AReleaseInThePressFrameWaitsForTheNextFrame) {
    // Down and up are queued together. Showing both in one frame would leave held false in the
    // very frame of the press, so the release is kept back for the next BeginFrame.
    Input::QueueTap({100, 200});
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetPointer().pressed);
    EXPECT_TRUE(Input::GetPointer().held);
    EXPECT_FALSE(Input::GetPointer().released);
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetPointer().released);
    EXPECT_FALSE(Input::GetPointer().held);
}

TEST_F(InputTest, TwoTapsInOneFrameArriveOneFrameApartEach) {
    Input::QueueTap({1, 1});
    Input::QueueTap({2, 2});
    std::vector<std::string> seen;
    for (int i = 0; i < 4; ++i) {
        Input::BeginFrame();
        const PointerState& p = Input::GetPointer();
        // Encodes a frame as D for pressed, U for released, then the x position that tells the
        // taps apart. Both edges in one frame would read DU1.
        seen.push_back(std::string(p.pressed ? "D" : "") + (p.released ? "U" : "") +
                       std::to_string(static_cast<int>(p.position.x)));
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"D1", "U1", "D2", "U2"}));
}

TEST_F(InputTest, AReleaseWithoutAPressAndASecondPressAreIgnored) {
    Input::QueuePointerUp({1, 1});
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetPointer().released);
    Input::QueuePointerDown({1, 1});
    Input::BeginFrame();
    // The pointer is already held, so this down makes no new press and does not end the hold.
    Input::QueuePointerDown({2, 2});
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetPointer().pressed);
    EXPECT_TRUE(Input::GetPointer().held);
}

TEST_F(InputTest, OverUiAsksTheRegisteredQueryAtThePointer) {
    // With no query registered the answer is false.
    EXPECT_FALSE(Input::IsPointerOverUi());
    Input::SetPointerOverUiQuery([](Vector2 p) { return p.y > 900; });
    Input::QueuePointerMove({10, 950});
    Input::BeginFrame();
    EXPECT_TRUE(Input::IsPointerOverUi());
    Input::QueuePointerMove({10, 100});
    Input::BeginFrame();
    EXPECT_FALSE(Input::IsPointerOverUi());
}

}  // namespace
}  // namespace engine
