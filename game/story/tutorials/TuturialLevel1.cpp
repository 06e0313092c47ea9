/*
 * Steps the first level's tutorial through raising objects, showing the goals and continuing.
 * RunTut_Tap3Object places the highlighted objects and raises up to three; ClickObject then checks
 * them after each tap, while Update watches for one that vanished. Both lead to ShowGoals, and
 * ContinueClick closes the tutorial. The raised and goalsShown flags keep these steps in order.
 */
#include "game/story/tutorials/TuturialLevel1.h"

#include <algorithm>
#include <limits>

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/task/Awaitables.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/MatchObject.h"
#include "game/gameplay/TargetLabelController.h"
#include "game/story/tutorials/TutorialInstance.h"
#include "game/story/tutorials/TutorialWindowMask.h"

namespace {

constexpr float kRaisedY = 5.75f;
// Around the raised row in world units: the objects' half size with room for their outline.
constexpr float kWindowMargin = 1.3f;

// Fills a three by three grid row by row: index 4 is column 1 of row 1, giving (0, 0.48, 0.72).
// Indexes from 9 up land on the origin.
engine::Vector3 GridPlace(std::size_t i) {
    if (i >= 9) return engine::Vector3::Zero();
    const float xs[] = {-2, 0, 2};
    const float ys[] = {5, 0.48f, 0.2f};
    const float zs[] = {2.28f, 0.72f, -2.3f};
    return {xs[i % 3], ys[i / 3], zs[i / 3]};
}

}  // namespace

void TuturialLevel1::Awake() {
    ClaimTutorialInstance(Instance, *this);
}

void TuturialLevel1::Start() {
    StartAplyCanvas();
}

engine::Task<void> TuturialLevel1::RunTut_Tap3Object() {
    engine::Ref<TuturialLevel1> self(this);
    ShowMaskTopBottom();
    // A missing object leaves its grid place empty; the others keep theirs.
    for (std::size_t i = 0; i < matchObjectsHighlight.size(); ++i)
        if (MatchObject* m = matchObjectsHighlight[i].Get()) m->GetTransform().SetPosition(GridPlace(i));
    co_await engine::Delay(450);
    if (!self) co_return;
    const std::size_t raisedCount = std::min<std::size_t>(3, matchObjectsHighlight.size());
    // The bounds start inverted so the first projected point sets both. If nothing is projected,
    // lo stays above hi and the window is left alone further down.
    engine::Vector2 lo{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    engine::Vector2 hi{std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};
    engine::Camera* camera = engine::Camera::Main();
    for (std::size_t i = 0; i < raisedCount; ++i) {
        MatchObject* m = matchObjectsHighlight[i].Get();
        if (!m) continue;
        m->SetShadows(false);
        m->EnableOutLine(4);
        engine::Transform& t = m->GetTransform();
        const engine::Vector3 p = t.GetPosition();
        // Only the height changes, so the grid's x and z are kept.
        t.SetPosition({p.x, kRaisedY, p.z});
        if (!camera) continue;
        // Projects two opposite corners of a cube around the object. At height 5.75 they lie at y
        // 4.45 and 7.05, and the screen bounds grow to hold both.
        for (float side : {-kWindowMargin, kWindowMargin}) {
            const engine::Vector3 s =
                camera->WorldToScreenPoint(t.GetPosition() + engine::Vector3{side, side, side});
            lo = {std::min(lo.x, s.x), std::min(lo.y, s.y)};
            hi = {std::max(hi.x, s.x), std::max(hi.y, s.y)};
        }
    }
    // Covers the whole list, not just the raised objects; ShowGoals turns physics back on for
    // those not tapped.
    for (const auto& m : matchObjectsHighlight)
        if (m) m->CancelGravity();
    if (window && lo.x <= hi.x) window->SetWindow(lo, hi);
    // From here on Update checks for raised objects that have gone.
    raised = true;
    if (msk_Highlight_3Object) ShowHighlight(*msk_Highlight_3Object);
}

void TuturialLevel1::ClickObject() {
    // The list is empty again after ContinueClick, so later taps stop here.
    if (matchObjectsHighlight.empty() || goalsShown) return;
    // With fewer than three highlighted objects, tapping those present is enough.
    const std::size_t raisedCount = std::min<std::size_t>(3, matchObjectsHighlight.size());
    for (std::size_t i = 0; i < raisedCount; ++i)
        if (!matchObjectsHighlight[i] || !matchObjectsHighlight[i]->clicked) return;
    ShowGoals();
}

void TuturialLevel1::ShowGoals() {
    // Both callers test this flag first, so the goal step runs once.
    goalsShown = true;
    for (const auto& m : matchObjectsHighlight)
        if (m && !m->clicked) m->EnablePhysics();
    if (msk_Highlight_3Object) HideHighlight(*msk_Highlight_3Object).Forget();
    if (TargetLabelController* goals = TargetLabelController::instance.Get()) {
        engine::GameObject& row = goals->GetGameObject();
        engine::Canvas* canvas = row.GetComponent<engine::Canvas>();
        // An existing canvas is reused. Override sorting is needed for the row to leave its parent
        // canvas's order and take the layer set here.
        if (!canvas) canvas = &row.AddComponent<engine::Canvas>();
        canvas->SetOverrideSorting(true);
        canvas->SetSortingLayerName("Vfx");
        canvas->SetSortingOrder(1);
        goalCanvas = canvas;
    }
    if (msk_Highlight_target) ShowHighlight(*msk_Highlight_target);
}

void TuturialLevel1::Update() {
    // A raised object taken away before its tap (it cannot come back) would leave the level waiting.
    if (!raised || goalsShown) return;
    const std::size_t raisedCount = std::min<std::size_t>(3, matchObjectsHighlight.size());
    for (std::size_t i = 0; i < raisedCount; ++i) {
        const engine::Ref<MatchObject>& m = matchObjectsHighlight[i];
        // A tapped object may be inactive without counting as lost.
        if (!m || (!m->clicked && !m->GetGameObject().IsActiveInHierarchy())) {
            ShowGoals();
            return;
        }
    }
}

void TuturialLevel1::ContinueClick() {
    // Ignored until the goals are shown, and also when the countdown is no longer being held.
    if (!goalsShown || !isPauseTimeBeforeStart) return;
    if (GameManager* session = GameManager::instance.Get())
        for (const auto& m : session->matchObjectsRoot)
            if (m) m->isBlockByTut = false;
    ResumeRunCountdownTime();
    matchObjectsHighlight.clear();
    if (msk_Highlight_target) HideHighlight(*msk_Highlight_target).Forget();
    // Puts the goal row back on the "UI" layer; the canvas component itself stays on it.
    if (goalCanvas) goalCanvas->SetSortingLayerName("UI");
    // The tutorial stays with the scene; the HUD must not stay masked under it.
    HideMaskTopBottom();
}
