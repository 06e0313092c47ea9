#pragma once
// A timeline of tweens and callbacks played as one tween: its own delay, loops, ease (Linear unless set)
// and OnComplete. Tweens added to it stop running on their own and play at their place in the timeline;
// each reads its start value when the timeline reaches it, so appended moves follow one another. Set a tween
// up (duration, delay, loops) before adding it. Kill(target) of any tween's target kills the whole sequence;
// a tween inside whose target is destroyed stands aside while the rest plays on.
// A handle like Tween; the TweenRunner owns the sequence and its tweens.
#include <functional>

#include "engine/tween/Tween.h"

namespace engine {

class Sequence : public Tween {
  public:
    Sequence() = default;
    explicit Sequence(TweenId id) : Tween(id) {}

    // Each refuses with a log line a tween that is inactive, already started or already in a sequence,
    // and anything once the sequence has started.
    // After everything added so far.
    Sequence& Append(Tween tween);
    // At the same time as the tween added last.
    Sequence& Join(Tween tween);
    // At `at` seconds from the sequence's start.
    Sequence& Insert(float at, Tween tween);
    // A gap of `seconds` after everything added so far.
    Sequence& AppendInterval(float seconds);
    // Runs when the timeline passes its place going forwards (each loop).
    Sequence& AppendCallback(std::function<void()> callback);

    // Seconds of one loop: the end of its last tween, callback or interval.
    float Duration() const;
};

}  // namespace engine
