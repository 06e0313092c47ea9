// Level 1 drawn under a private Xvfb: the settled pile on the board under the HUD (countdown and goal
// cards), then three objects standing in the bar. The places checked come from the scene itself (the
// HUD's rectangles, the slots' screen points), so a moved layout does not blind the checks.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "../PlayHarness.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/ui/RectTransformUtility.h"
#include "game/gameplay/LabelObjectTarget.h"
#include "game/gameplay/PlaneBox.h"
#include "game/gameplay/TargetLabelController.h"
#include "tests/support/WindowedAppTest.h"

// The software GL driver's run-time shader code allocates from an unnamed mapping, which no suppression can
// name; the same game runs leak-checked in the headless tests.
extern "C" const char* __asan_default_options() {
    return "detect_leaks=0";
}

namespace {

using Pixel = engine::Image::Pixel;

int Distance(Pixel a, Pixel b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

bool IsWhite(Pixel p) {
    return p.r > 235 && p.g > 235 && p.b > 235;
}

// Share of the screen rectangle's pixels for which `test` holds.
template <typename Test>
float Share(const engine::Image& image, const engine::Rect& r, Test test) {
    int hit = 0, all = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.YMax()); ++y)
        for (int x = static_cast<int>(r.x); x < static_cast<int>(r.XMax()); ++x) {
            hit += test(image.AtScreen(x, y)) ? 1 : 0;
            ++all;
        }
    return all ? static_cast<float>(hit) / all : 0;
}

engine::Rect ScreenRect(const engine::Component& c) {
    return engine::RectTransformUtility::GetScreenRect(*c.GetComponent<engine::RectTransform>(), nullptr);
}

engine::Rect Inset(engine::Rect r, float fraction) {
    return {r.x + r.width * fraction, r.y + r.height * fraction, r.width * (1 - 2 * fraction),
            r.height * (1 - 2 * fraction)};
}

// Screen points of the bar's first slots, where objects stand once tapped.
std::vector<engine::Vector2> SlotPoints(int count) {
    std::vector<engine::Vector2> out;
    for (int i = 0; i < count; ++i) {
        const PlaneBox* slot = UnderBoxController::instance->planeBoxes[static_cast<std::size_t>(i)].Get();
        engine::Vector3 s = engine::Camera::Main()->WorldToScreenPoint(slot->GetTransform().GetPosition());
        out.push_back({s.x, s.y});
    }
    return out;
}

// Share of a 24 x 24 px square at each point that differs from the empty well's colour.
float BusyAround(const engine::Image& image, engine::Vector2 p, Pixel well) {
    return Share(image, {p.x - 12, p.y - 12, 24, 24}, [&](Pixel c) { return Distance(c, well) > 60; });
}

}  // namespace

class GamePlayRender : public WindowedAppTest {
  protected:
    GamePlayRender() : WindowedAppTest("zorv-gameplay-render") {}
};

TEST_F(GamePlayRender, SettledPileUnderTheHudThenThreeObjectsInTheBar) {
    app::AppOptions o;
    o.seed = 3;
    o.level = 1;
    Open(o);
    if (!Opened()) return;
    game->Scenes().LoadSceneImmediate("GamePlay");
    game->RunFrames(240);
    ASSERT_TRUE(game->GetRenderer()->SaveScreenshot(data.ScreenshotPath("gameplay-settled.png")));
    std::optional<engine::Image> settled = game->GetRenderer()->CaptureFrame();
    ASSERT_TRUE(settled);

    // The board shows its objects: a fair share of it differs from the floor's colour near its corner.
    const engine::Vector3 corner = engine::Camera::Main()->WorldToScreenPoint({-2.1f, 0, 2.7f});
    const engine::Vector3 far = engine::Camera::Main()->WorldToScreenPoint({2.1f, 0, -2.7f});
    const Pixel floor = settled->AtScreen(static_cast<int>(corner.x), static_cast<int>(corner.y));
    const engine::Rect board{corner.x, far.y, far.x - corner.x, corner.y - far.y};
    EXPECT_GT(Share(*settled, board, [&](Pixel c) { return Distance(c, floor) > 60; }), 0.05f);

    // The countdown: white figures on the timer's dark face.
    const UIGameManager& hud = *UIGameManager::instance;
    ASSERT_TRUE(hud.timePack && hud.timePack->txtTimer);
    EXPECT_EQ(hud.timePack->GetTimerText().substr(0, 2), "1:");
    const engine::Rect timer = ScreenRect(*hud.timePack->txtTimer);
    const float ink = Share(*settled, timer, IsWhite);
    EXPECT_GT(ink, 0.06f) << "no figures in the timer";
    EXPECT_LT(ink, 0.6f) << "the timer's face is missing";

    // One goal card per goal, side by side: a white card round a picture of the object, and its count.
    const TargetLabelController& labels = *TargetLabelController::instance;
    ASSERT_EQ(labels.labelObjectTargets.size(), 2u);
    std::vector<engine::Rect> cards;
    for (const auto& label : labels.labelObjectTargets) {
        ASSERT_TRUE(label && label->img && label->img->GetSprite()) << "the goal's icon did not load";
        const engine::Rect card = ScreenRect(*label);
        cards.push_back(card);
        // Below the picture, left of the count badge: the card itself.
        EXPECT_TRUE(IsWhite(settled->AtScreen(static_cast<int>(card.x + card.width * 0.3f),
                                              static_cast<int>(card.y + card.height * 0.08f))))
            << label->type << ": no card";
        const engine::Rect icon = Inset(ScreenRect(*label->img), 0.25f);
        EXPECT_GT(Share(*settled, icon, [](Pixel c) { return !IsWhite(c); }), 0.3f)
            << label->type << ": no icon";
        const engine::Rect count = ScreenRect(*label->txtCount);
        EXPECT_GT(Share(*settled, count, IsWhite), 0.03f) << label->type << ": no count";
    }
    EXPECT_GT(cards[1].x, cards[0].XMax()) << "the goal cards overlap";
    EXPECT_GT(cards[0].y, board.YMax()) << "the goal cards cover the board";

    // The bar's wells are empty and alike before any tap.
    const std::vector<engine::Vector2> slots = SlotPoints(3);
    const Pixel well = settled->AtScreen(static_cast<int>(slots[0].x), static_cast<int>(slots[0].y));
    for (engine::Vector2 p : slots) EXPECT_LT(BusyAround(*settled, p, well), 0.1f);

    for (int i = 0; i < 3; ++i) {
        std::vector<MatchObject*> tappable = play_test::PlayHarness::TappableObjects();
        ASSERT_FALSE(tappable.empty());
        engine::Vector3 s =
            engine::Camera::Main()->WorldToScreenPoint(tappable.front()->GetTransform().GetPosition());
        engine::Input::QueueTap({s.x, s.y});
        game->RunFrames(30);
    }
    game->RunFrames(60);
    ASSERT_TRUE(game->GetRenderer()->SaveScreenshot(data.ScreenshotPath("gameplay-three-taps.png")));
    std::optional<engine::Image> tapped = game->GetRenderer()->CaptureFrame();
    ASSERT_TRUE(tapped);
    const std::size_t inBar = UnderBoxController::instance->listMatchObject.size();
    EXPECT_GE(inBar, 1u);
    // Each object still in the bar stands in its slot; a merged three would have left the bar empty.
    for (std::size_t i = 0; i < inBar; ++i)
        EXPECT_GT(BusyAround(*tapped, slots[i], well), 0.3f) << "slot " << i << " looks empty";
}
