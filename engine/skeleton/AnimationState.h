#pragma once
// Plays animations of one skeleton on numbered tracks: each track has a current entry, maybe a queue of
// entries to follow it, and while a new entry mixes in, the entry it replaced. Tracks apply in index order,
// so a higher track overrides what it keys. Time runs per entry: delta x state time scale x entry time
// scale. Owned by a SkeletonAnimation or SkeletonGraphic, or by a test; main thread only.
//
// Notices (an entry's callbacks first, then the state's events), in order within one Update:
//   event      each event key the current entry's time passes (once per loop for a looping entry)
//   complete   a looping entry at each loop end; a one-shot entry once, when it reaches its end
//   end        an entry leaves its track: replaced (after its mix), cleared, or followed by a queued one
// An entry that is mixing out raises no more events. Notices are raised after the state is consistent,
// so a callback may set, add or clear animations; what it starts is raised in the same pass.
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/events/Event.h"
#include "engine/skeleton/SkeletonData.h"

namespace engine {

class Skeleton;

// An event key reached while playing. Its strings point into the SkeletonData.
struct SkeletonEvent {
    std::string_view name;
    int intValue = 0;
    float floatValue = 0;
    std::string_view stringValue;
    float time = 0;  // the key's time in the animation, seconds
};

struct TrackEntry {
    // --- set by the caller after SetAnimation / AddAnimation
    bool loop = false;
    float timeScale = 1;    // 0 holds the entry still; negative is treated as 0
    float mixDuration = 0;  // seconds over which it blends in over the entry it replaces
    float alpha = 1;        // how strongly it overrides lower tracks
    std::function<void(TrackEntry&)> onComplete;
    std::function<void(TrackEntry&)> onEnd;
    std::function<void(TrackEntry&, const SkeletonEvent&)> onEvent;

    // --- read only
    const Animation* animation = nullptr;
    int trackIndex = 0;
    float trackTime = 0;  // seconds of this entry's own time since it started
    float mixTime = 0;    // seconds since it began mixing in
    int completions = 0;  // loops completed (1 once a one-shot reached its end)
    bool ended = false;

    // The time within the animation that is shown: wrapped for a loop, held at the end otherwise.
    float AnimationTime() const;
    bool IsComplete() const { return completions > 0; }

  private:
    friend class AnimationState;
    std::shared_ptr<TrackEntry> mixingFrom;
    std::shared_ptr<TrackEntry> next;  // queued to follow this one
    float startAt = 0;                 // as `next`: the previous entry's track time it starts at
};

class AnimationState {
  public:
    explicit AnimationState(std::shared_ptr<const SkeletonData> data);

    // Replaces the track's entry (it mixes out over the new entry's mixDuration) and drops the queue.
    // Null with a log line when the skeleton has no such animation or the track is out of 0..15.
    std::shared_ptr<TrackEntry> SetAnimation(int track, std::string_view animationName, bool loop);
    // Queues an entry after the track's last one: with delay > 0 it starts when that entry has played
    // delay seconds, otherwise at that entry's next loop end (a one-shot's end). On an empty track it starts
    // at once. Null with a log line as SetAnimation.
    std::shared_ptr<TrackEntry> AddAnimation(int track, std::string_view animationName, bool loop,
                                             float delay = 0);
    // Ends the track's entries; the skeleton keeps its last pose until something else poses it.
    void ClearTrack(int track);
    void ClearTracks();
    // Null when the track is empty.
    TrackEntry* GetCurrent(int track) const;

    // Advances every track by delta seconds (scaled game time) and raises the notices due.
    void Update(float delta);
    // Poses the skeleton: bones and slot colours from the setup pose, then each track over it. Attachments
    // and draw order stay as last set where no track keys them. Call UpdateWorldTransform after.
    void Apply(Skeleton& skeleton) const;

    float GetTimeScale() const { return timeScale; }
    void SetTimeScale(float value) { timeScale = value < 0 ? 0 : value; }
    // The mixDuration new entries start with.
    float GetDefaultMix() const { return defaultMix; }
    void SetDefaultMix(float seconds) { defaultMix = seconds < 0 ? 0 : seconds; }

    // For listeners of every entry, raised after the entry's own callback.
    Event<TrackEntry&, const SkeletonEvent&> onEvent;
    Event<TrackEntry&> onComplete;
    Event<TrackEntry&> onEnd;

  private:
    enum class NoticeKind { Event, Complete, End };
    struct Notice {
        NoticeKind kind;
        std::shared_ptr<TrackEntry> entry;
        SkeletonEvent event;
    };

    std::shared_ptr<TrackEntry> NewEntry(int track, std::string_view animationName, bool loop);
    void Advance(TrackEntry& entry, const std::shared_ptr<TrackEntry>& owner, float delta);
    void Start(int track, std::shared_ptr<TrackEntry> entry, float leftover);
    void End(const std::shared_ptr<TrackEntry>& entry);
    void ApplyEntry(const TrackEntry& entry, Skeleton& skeleton, float alpha) const;
    void Drain();

    std::shared_ptr<const SkeletonData> data;
    std::vector<std::shared_ptr<TrackEntry>> tracks;
    std::vector<Notice> notices;
    std::vector<const EventKey*> eventScratch;
    float timeScale = 1;
    float defaultMix = 0;
    bool draining = false;
};

}  // namespace engine
