/*
 * Implements the handle by looking its id up in the current TweenRunner on each call, so no record
 * pointer is kept between calls. Setters write straight into the pooled record and return the
 * handle even when the record is gone, which keeps call chains working. Kill is passed to the
 * runner, which has to run callbacks and free the slot.
 */
#include "engine/tween/Tween.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/task/TaskCompletionSource.h"
#include "engine/tween/TweenRunner.h"

namespace engine {

detail::TweenRecord* Tween::Record(TweenId id) {
    TweenRunner* runner = TweenRunner::Current();
    return runner ? runner->Resolve(id) : nullptr;
}

Tween& Tween::SetEase(Ease ease) {
    return SetEase(ease, kDefaultOvershoot, 0);
}

Tween& Tween::SetEase(Ease ease, float overshoot) {
    return SetEase(ease, overshoot, 0);
}

Tween& Tween::SetEase(Ease ease, float amplitude, float period) {
    if (auto* r = Record(id)) {
        r->ease = ease;
        r->overshoot = amplitude;
        r->period = period;
    }
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (auto* r = Record(id)) r->delay = seconds > 0 ? seconds : 0;
    return *this;
}

Tween& Tween::SetLoops(int count, LoopType type) {
    if (auto* r = Record(id)) {
        // The runner reads a negative count as endless; -5 is stored as -1 and 0 as 1.
        r->loops = count < 0 ? -1 : (count == 0 ? 1 : count);
        r->loopType = type;
    }
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (auto* r = Record(id)) r->onComplete = std::move(callback);
    return *this;
}

Tween& Tween::SetUpdate(bool unscaledTime) {
    if (auto* r = Record(id)) r->unscaled = unscaledTime;
    return *this;
}

Tween& Tween::SetTarget(const Object& target) {
    if (auto* r = Record(id)) r->target = target.GetInstanceId();
    return *this;
}

Tween& Tween::SetId(std::uint64_t value) {
    if (auto* r = Record(id)) r->userId = value;
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    if (auto* r = Record(id)) {
        // The start value was added to the end value when the tween started, so changing the flag
        // afterwards could not alter its course.
        if (r->started) {
            Log::Write("SetRelative on a tween that has started does nothing: set it when making the tween");
        } else {
            r->relative = relative;
        }
    }
    return *this;
}

void Tween::Kill(bool complete) {
    if (TweenRunner* runner = TweenRunner::Current()) runner->KillNow(id, complete);
}

void Tween::Pause() {
    if (auto* r = Record(id)) r->paused = true;
}

void Tween::Play() {
    if (auto* r = Record(id)) r->paused = false;
}

bool Tween::IsActive() const {
    return Record(id) != nullptr;
}

bool Tween::IsPlaying() const {
    // Climbs through the enclosing sequences, because a tween inside a paused sequence does not
    // advance even though its own flag is clear.
    const detail::TweenRecord* r = Record(id);
    while (r && !r->paused && r->parent) r = Record(r->parent);
    return r && !r->paused;
}

void Tween::OnFinished(std::function<void()> callback) const {
    if (auto* r = Record(id)) {
        r->onFinished.push_back(std::move(callback));
    } else if (callback) {
        // No record is left to hold the callback, so it runs before this call returns.
        callback();
    }
}

Task<> Tween::AwaitCompletion() const {
    // Shared: the callback list holds copyable functions, the source is move-only.
    auto source = std::make_shared<TaskCompletionSource<void>>();
    Task<> task = source->Task();
    // After this function returns, the callback's copy of the pointer keeps the source alive. On a
    // dead handle the lambda runs at once, so the result is set before the task is returned.
    OnFinished([source] { source->TrySetResult(); });
    return task;
}

}  // namespace engine
