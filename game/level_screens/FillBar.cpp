/*
 * Shrinks the timer fill in a per-frame coroutine that UpdateFillSize restarts. A restart cancels
 * the previous run, restores the full size and only then starts the new run, which takes its
 * starting width from the fill.
 */
#include "game/level_screens/FillBar.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/task/Awaitables.h"
#include "engine/task/OperationCanceledException.h"
#include "game/gameplay/GameFlags.h"
#include "game/level_screens/UIGameManager.h"

namespace {
bool SameSize(engine::Vector2 a, engine::Vector2 b) {
    return std::fabs(a.x - b.x) < 1e-5f && std::fabs(a.y - b.y) < 1e-5f;
}
}  // namespace

void FillBar::Start() {
    EnsureOldSize();
}

void FillBar::OnDestroy() {
    // Ends the coroutine at its next frame wait instead of leaving it to run on without the bar.
    ieChangeFillSizeOverTime.Cancel();
}

void FillBar::EnsureOldSize() {
    // The level session may restart the bar before its Start ran; the full size is the one it had first.
    if (hasOldSize || !fill) return;
    oldSize = fill->GetSize();
    hasOldSize = true;
}

void FillBar::UpdateFillSize(float duration) {
    EnsureOldSize();
    ieChangeFillSizeOverTime.Cancel();
    ieChangeFillSizeOverTime = engine::CancellationTokenSource();
    if (fill && !SameSize(fill->GetSize(), oldSize)) {
        fill->SetSizeWithCurrentAnchors(0, oldSize.x);
        fill->SetSizeWithCurrentAnchors(1, oldSize.y);
    }
    ChangeFillSizeOverTime(duration, ieChangeFillSizeOverTime.Token()).Forget();
}

engine::Task<void> FillBar::ChangeFillSizeOverTime(float duration, engine::CancellationToken token) {
    engine::Ref<FillBar> self(this);
    float elapsed = 0;
    float startWidth = fill ? fill->GetSize().x : 0;
    try {
        for (;;) {
            if (!self || !fill) co_return;
            // Tested before the division below, so a duration of 0 empties the bar at once.
            if (elapsed >= duration) {
                fill->SetSizeWithCurrentAnchors(0, 0);
                co_return;
            }
            const UIGameManager* ui = UIGameManager::instance.Get();
            bool hold = GameFlags::isFreeze || GameFlags::isPauseGame || GameFlags::isWin ||
                        (ui && ui->isShowUIRemoveAds);
            // Elapsed time stands still during a hold, so the bar resumes where it stopped. With a
            // width of 300 and a duration of 60, 15 seconds give t = 0.25 and a width of 225.
            if (!hold) {
                float t = std::clamp(elapsed / duration, 0.0f, 1.0f);
                fill->SetSizeWithCurrentAnchors(0, startWidth * (1 - t));
                elapsed += engine::Time::DeltaTime();
            }
            co_await engine::NextFrame(token);
        }
    } catch (const engine::OperationCanceledException&) {
    }
}
