/*
 * Runs a small playback machine per track: a current entry, the entry it is replacing, and a
 * linked queue behind it. Update moves entry times forward, finishes mixes and starts queued
 * entries, while Apply only reads those times to pose a skeleton. Whatever happens on the way is
 * stored as notices, and Drain hands them to callbacks once the tracks have settled. Entries are
 * shared pointers, so one that has left its track lives until its last notice is raised.
 */
#include "engine/skeleton/AnimationState.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/skeleton/Skeleton.h"

namespace engine {

namespace {
constexpr int MaxTracks = 16;
// A frame spanning more loops than this (a tiny animation after a stall) raises only the last ones.
constexpr std::int64_t MaxLoopsPerUpdate = 64;
}  // namespace

// trackTime itself keeps growing: at 2.5 with a duration of 1, a loop shows 0.5 and a one-shot
// shows 1. An animation without length shows time 0, which also keeps fmod from dividing by zero.
float TrackEntry::AnimationTime() const {
    const float d = animation ? animation->duration : 0;
    if (d <= 0) return 0;
    if (!loop) return std::min(trackTime, d);
    return std::fmod(trackTime, d);
}

AnimationState::AnimationState(std::shared_ptr<const SkeletonData> skeletonData)
    : data(std::move(skeletonData)) {
    notices.reserve(16);
    eventScratch.reserve(16);
}

// Checks the request before touching any state, so a failed call leaves the tracks as they were.
// On success the track's slot exists, which lets callers index tracks directly; they must take
// references into it only afterwards, as the resize may move the elements.
std::shared_ptr<TrackEntry> AnimationState::NewEntry(int track, std::string_view animationName, bool loop) {
    if (track < 0 || track >= MaxTracks) {
        Log::Format("skeleton '{}': track {} is outside 0..{}", data->name, track, MaxTracks - 1);
        return nullptr;
    }
    const Animation* animation = data->FindAnimation(animationName);
    if (!animation) {
        Log::Format("skeleton '{}' has no animation '{}'", data->name, animationName);
        return nullptr;
    }
    auto entry = std::make_shared<TrackEntry>();
    entry->animation = animation;
    entry->loop = loop;
    entry->trackIndex = track;
    entry->mixDuration = defaultMix;
    if (tracks.size() <= static_cast<std::size_t>(track)) tracks.resize(static_cast<std::size_t>(track) + 1);
    return entry;
}

std::shared_ptr<TrackEntry> AnimationState::SetAnimation(int track, std::string_view animationName,
                                                         bool loop) {
    auto entry = NewEntry(track, animationName, loop);
    if (!entry) return nullptr;
    auto& slot = tracks[static_cast<std::size_t>(track)];
    if (slot) {
        // Only the newest entry mixes out; an older one still mixing ends here.
        if (slot->mixingFrom) End(slot->mixingFrom);
        slot->mixingFrom = nullptr;
        slot->next = nullptr;
        // The replaced entry gets no end notice yet: Update raises it when the mix is over, even
        // for a mixDuration of 0. That leaves the caller time to change mixDuration on the
        // returned entry.
        entry->mixingFrom = slot;
    }
    slot = entry;
    Drain();
    return entry;
}

std::shared_ptr<TrackEntry> AnimationState::AddAnimation(int track, std::string_view animationName, bool loop,
                                                         float delay) {
    auto entry = NewEntry(track, animationName, loop);
    if (!entry) return nullptr;
    auto& slot = tracks[static_cast<std::size_t>(track)];
    if (!slot) {
        slot = entry;
        return entry;
    }
    TrackEntry* last = slot.get();
    while (last->next) last = last->next.get();
    // startAt is measured in the track time of the entry being followed, not in time from this
    // call.
    const float d = last->animation->duration;
    if (delay > 0) {
        entry->startAt = delay;
    } else if (last == slot.get() && last->loop && d > 0) {
        // The next loop boundary: at track time 2.5 with a duration of 1 this is (2 + 1) * 1 = 3.
        entry->startAt = (std::floor(last->trackTime / d) + 1) * d;
    } else {
        // An entry still waiting in the queue has not begun, so its first loop end is simply its
        // duration.
        entry->startAt = d;
    }
    last->next = entry;
    return entry;
}

void AnimationState::ClearTrack(int track) {
    if (track < 0 || static_cast<std::size_t>(track) >= tracks.size()) return;
    auto& slot = tracks[static_cast<std::size_t>(track)];
    if (!slot) return;
    // The slot is emptied before any callback runs, so an onEnd handler sees a free track and may
    // start something on it. Queued entries are dropped without an end notice, as they never
    // played.
    auto entry = std::move(slot);
    slot = nullptr;
    if (entry->mixingFrom) End(entry->mixingFrom);
    entry->mixingFrom = nullptr;
    entry->next = nullptr;
    End(entry);
    Drain();
}

void AnimationState::ClearTracks() {
    // The size is read again on each pass, because callbacks raised by ClearTrack may add tracks.
    for (std::size_t i = 0; i < tracks.size(); ++i) ClearTrack(static_cast<int>(i));
}

TrackEntry* AnimationState::GetCurrent(int track) const {
    if (track < 0 || static_cast<std::size_t>(track) >= tracks.size()) return nullptr;
    return tracks[static_cast<std::size_t>(track)].get();
}

void AnimationState::End(const std::shared_ptr<TrackEntry>& entry) {
    // Guards against a second end notice for the same entry.
    if (entry->ended) return;
    entry->ended = true;
    notices.push_back({NoticeKind::End, entry, {}});
}

// Moves one entry's time and queues the events and completions it passes. A null owner means the
// entry is mixing out: its time still runs, but it raises nothing.
void AnimationState::Advance(TrackEntry& entry, const std::shared_ptr<TrackEntry>& owner, float delta) {
    const float last = entry.trackTime;
    const float now = last + delta * std::max(entry.timeScale, 0.0f);
    entry.trackTime = now;
    if (now <= last || !owner) return;
    const Animation& anim = *entry.animation;
    const float d = anim.duration;
    auto raise = [&](float from, float to, bool withEnd) {
        eventScratch.clear();
        anim.CollectEvents(from, to, withEnd, eventScratch);
        for (const EventKey* k : eventScratch) {
            const EventData& e = data->events[static_cast<std::size_t>(k->event)];
            notices.push_back(
                {NoticeKind::Event, owner, {e.name, k->intValue, k->floatValue, k->stringValue, k->time}});
        }
    };
    if (!entry.loop || d <= 0) {
        // True only in the step that crosses the end: with duration 1, going from 0.9 to 1.1
        // counts and 1.1 to 1.2 does not. An animation without length ends on its first step.
        const bool reachesEnd = last < d ? now >= d : last == 0 && d <= 0;
        raise(last, std::min(now, d), reachesEnd);
        if (reachesEnd && entry.completions == 0) {
            entry.completions = 1;
            notices.push_back({NoticeKind::Complete, owner, {}});
        }
        return;
    }
    const auto k0 = static_cast<std::int64_t>(std::floor(last / d));
    const auto k1 = static_cast<std::int64_t>(std::floor(now / d));
    // With duration 1, going from 0.75 to 2.25 visits loops 0, 1 and 2 and raises 0.75 to 1, 0 to
    // 1, then 0 to 0.25, with two completions.
    for (std::int64_t k = std::max(k0, k1 - MaxLoopsPerUpdate); k <= k1; ++k) {
        const float base = static_cast<float>(k) * d;
        const bool loopEnds = k < k1;
        raise(std::max(last - base, 0.0f), loopEnds ? d : now - base, loopEnds);
        if (loopEnds) {
            ++entry.completions;
            notices.push_back({NoticeKind::Complete, owner, {}});
        }
    }
}

// Puts a queued entry in place of the current one, which must exist. entry is held by value, so
// clearing previous->next cannot destroy it. Notices are only queued here; Update drains them.
void AnimationState::Start(int track, std::shared_ptr<TrackEntry> entry, float leftover) {
    auto& slot = tracks[static_cast<std::size_t>(track)];
    auto previous = slot;
    if (previous->mixingFrom) End(previous->mixingFrom);
    previous->mixingFrom = nullptr;
    previous->next = nullptr;
    entry->mixingFrom = previous;
    slot = entry;
    Advance(*entry, entry, leftover);
}

void AnimationState::Update(float delta) {
    const float d = delta * timeScale;
    for (std::size_t t = 0; t < tracks.size(); ++t) {
        auto entry = tracks[t];
        if (!entry) continue;
        Advance(*entry, entry, d);
        if (entry->mixingFrom) {
            Advance(*entry->mixingFrom, nullptr, d);
            // Mixing runs on the state's scaled time, so an entry held still by a timeScale of 0
            // still blends in.
            entry->mixTime += d;
            if (entry->mixTime >= entry->mixDuration) {
                End(entry->mixingFrom);
                entry->mixingFrom = nullptr;
            }
        }
        // A queued entry starts as soon as its predecessor passes its start time, catching up the rest.
        while (entry->next && entry->trackTime >= entry->next->startAt) {
            auto next = entry->next;
            const float scale = std::max(entry->timeScale, 1e-6f);
            // Converts the overshoot from the old entry's time back to state time, since Advance
            // applies the new entry's own scale. At track time 1.2, startAt 1 and timeScale 2, the
            // new entry gets 0.1.
            const float leftover = (entry->trackTime - next->startAt) / scale;
            Start(static_cast<int>(t), next, leftover);
            entry = next;
        }
    }
    // Callbacks wait until every track has moved, so none of them can change tracks during the
    // loop above.
    Drain();
}

void AnimationState::ApplyEntry(const TrackEntry& entry, Skeleton& skeleton, float alpha) const {
    // An outgoing entry has had its own mixingFrom cleared, so it sets attachments and draw order
    // at any alpha.
    entry.animation->Apply(skeleton, entry.AnimationTime(), alpha, alpha >= 0.5f || !entry.mixingFrom);
}

void AnimationState::Apply(Skeleton& skeleton) const {
    // Animations blend over the current pose, so without this reset each call would build on the
    // last frame's result.
    skeleton.SetBonesToSetupPose();
    for (Slot& s : skeleton.GetSlots()) s.color = s.data->color;
    for (const auto& entry : tracks) {
        if (!entry) continue;
        float mix = 1;
        if (entry->mixingFrom) {
            ApplyEntry(*entry->mixingFrom, skeleton, entry->alpha);
            // The outgoing pose goes on first and the new one covers it by this share: 0.1 s into
            // a 0.4 s mix gives 0.25. Attachments and draw order switch over at 0.5.
            mix = entry->mixDuration > 0 ? std::min(entry->mixTime / entry->mixDuration, 1.0f) : 1.0f;
        }
        entry->animation->Apply(skeleton, entry->AnimationTime(), entry->alpha * mix,
                                !entry->mixingFrom || mix >= 0.5f);
    }
}

void AnimationState::Drain() {
    // A callback that calls SetAnimation or ClearTrack lands here again; the outer pass picks up
    // what it queued.
    if (draining) return;
    draining = true;
    struct Reset {
        AnimationState& s;
        ~Reset() {
            s.notices.clear();
            s.draining = false;
        }
    } reset{*this};
    // By index: a callback may queue more notices, which this same pass raises.
    for (std::size_t i = 0; i < notices.size(); ++i) {
        // A copy, because a callback may grow notices and move its elements; it also keeps the
        // entry alive during the calls.
        Notice n = notices[i];
        TrackEntry& e = *n.entry;
        switch (n.kind) {
            case NoticeKind::Event:
                if (e.onEvent) e.onEvent(e, n.event);
                onEvent.Invoke(e, n.event);
                break;
            case NoticeKind::Complete:
                if (e.onComplete) e.onComplete(e);
                onComplete.Invoke(e);
                break;
            case NoticeKind::End:
                if (e.onEnd) e.onEnd(e);
                onEnd.Invoke(e);
                break;
        }
    }
}

}  // namespace engine
