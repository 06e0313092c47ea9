#pragma once
// One named animation of a skeleton: keyframed timelines of bone rotation, translation and scale, slot
// colour and attachment, the draw order, and named events. Keyed bone values are relative to the setup
// pose: a rotation adds degrees, a translation adds an offset, a scale multiplies. Colours are absolute.
// Before its first key a timeline holds the first key's value; after its last, the last's.
// Plain data owned by its SkeletonData.
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Curve.h"

namespace engine {

class Skeleton;

struct FloatKey {
    float time = 0;  // seconds
    float value = 0;
    Curve curve;  // towards the next key
};
struct PairKey {
    float time = 0;
    float x = 0, y = 0;
    Curve curve;
};
struct ColorKey {
    float time = 0;
    Color color;
    Curve curve;
};
struct AttachmentKey {
    float time = 0;
    std::string name;  // empty: the slot shows nothing
};
struct DrawOrderKey {
    float time = 0;
    std::vector<int> order;  // every slot index once, back to front; empty: the setup order
};
struct EventKey {
    float time = 0;
    int event = 0;  // index into SkeletonData::events
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
};

struct RotateTimeline {
    int bone = 0;
    std::vector<FloatKey> keys;
};
struct PairTimeline {  // translate or scale
    int bone = 0;
    std::vector<PairKey> keys;
};
struct ColorTimeline {
    int slot = 0;
    std::vector<ColorKey> keys;
};
struct AttachmentTimeline {
    int slot = 0;
    std::vector<AttachmentKey> keys;
};

struct Animation {
    std::string name;
    float duration = 0;  // seconds: the last key of any timeline
    std::vector<RotateTimeline> rotations;
    std::vector<PairTimeline> translations;
    std::vector<PairTimeline> scales;
    std::vector<ColorTimeline> colors;
    std::vector<AttachmentTimeline> attachments;
    std::vector<DrawOrderKey> drawOrder;
    std::vector<EventKey> events;  // by time

    // Poses the skeleton at time (seconds, 0..duration), blended by alpha (0..1) over its current pose.
    // Attachments and draw order change only when discrete is set: they cannot blend, so only the newest
    // animation of a mix sets them. O(timelines x log keys); allocates nothing.
    void Apply(Skeleton& skeleton, float time, float alpha, bool discrete) const;
    // Appends the events with from <= time < to, in time order; withEnd adds those at exactly `to` (the
    // last frame of an animation that stops there).
    void CollectEvents(float from, float to, bool withEnd, std::vector<const EventKey*>& out) const;
};

}  // namespace engine
