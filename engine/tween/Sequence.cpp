/*
 * Builds a timeline by editing the sequence's record in the runner's pool. Append and Join are
 * Insert at a place read from that record: its current end, or the start of the tween added last.
 * Each building call passes through OpenSequence first, so the timeline is fixed once it has
 * started or been nested.
 */
#include "engine/tween/Sequence.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/tween/TweenRunner.h"

namespace engine {

namespace {

// Refuses (with the reason) what cannot join this sequence; the sequence's record when it can.
detail::TweenRecord* OpenSequence(detail::TweenRecord* s) {
    if (!s) return nullptr;
    if (s->kind != detail::TweenKind::Sequence) {
        Log::Write("Sequence handle names a tween that is not a sequence");
        return nullptr;
    }
    if (s->started || s->elapsed > 0 || s->parent) {
        Log::Write(
            "A sequence that has started or sits in another sequence takes nothing more: build it first");
        return nullptr;
    }
    return s;
}

}  // namespace

Sequence& Sequence::Append(Tween tween) {
    if (auto* s = OpenSequence(Record(id))) Insert(s->sequenceDuration, tween);
    return *this;
}

Sequence& Sequence::Join(Tween tween) {
    if (auto* s = OpenSequence(Record(id))) Insert(s->lastAt, tween);
    return *this;
}

Sequence& Sequence::Insert(float at, Tween tween) {
    detail::TweenRecord* s = OpenSequence(Record(id));
    if (!s) return *this;
    detail::TweenRecord* c = Record(tween.Id());
    if (!c) {
        Log::Write("Sequence takes no inactive tween: add it in the call that makes it");
        return *this;
    }
    // OpenSequence refuses a nested sequence as the receiver, so barring self-insertion here is
    // enough to keep cycles out.
    if (c->parent || tween.Id() == id) {
        Log::Write("Sequence takes no tween that is already in a sequence");
        return *this;
    }
    if (c->started || c->elapsed > 0) {
        Log::Write("Sequence takes no tween that has started: add it in the call that makes it");
        return *this;
    }
    if (c->loops < 0) {
        Log::Write("An endless loop inside a sequence plays once");
        c->loops = 1;
    }
    at = std::max(at, 0.0f);
    // From now on the runner's frame update skips this tween, and only the sequence moves it.
    c->parent = id;
    const float loopDuration = c->kind == detail::TweenKind::Sequence ? c->sequenceDuration : c->duration;
    s->items.push_back({tween.Id(), at, {}});
    s->lastAt = at;
    // The delay and loops are read now, so later changes would not count. A tween at 1 s with a
    // 0.5 s delay and two 0.5 s loops ends at 2.5, which leaves a 3 s sequence at 3.
    s->sequenceDuration =
        std::max(s->sequenceDuration, at + c->delay + loopDuration * static_cast<float>(c->loops));
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (auto* s = OpenSequence(Record(id))) {
        if (seconds < 0) {
            Log::Format("AppendInterval of {} s ignored: an interval cannot be negative", seconds);
        } else {
            // lastAt stays put, so a Join after an interval still lines up with the last tween.
            s->sequenceDuration += seconds;
        }
    }
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    if (auto* s = OpenSequence(Record(id)))
        s->items.push_back({{}, s->sequenceDuration, std::move(callback)});
    return *this;
}

float Sequence::Duration() const {
    const detail::TweenRecord* s = Record(id);
    return s ? s->sequenceDuration : 0;
}

}  // namespace engine
