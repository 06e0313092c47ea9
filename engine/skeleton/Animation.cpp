/*
 * Samples keyframed timelines at a given time and blends the result over a skeleton's current
 * pose. Bone and colour timelines are eased between the two keys around the time, then the pose
 * moves towards that value by alpha. Attachments and draw order cannot be eased, so they take the
 * last key reached. Event collection is separate from posing and leaves the skeleton alone.
 */
#include "engine/skeleton/Animation.h"

#include <algorithm>

#include "engine/math/Mathf.h"
#include "engine/skeleton/Skeleton.h"

namespace engine {

namespace {

// The key at or before time (the first key before it), and the eased fraction towards the next key.
template <typename Key>
std::size_t Segment(const std::vector<Key>& keys, float time, float& fraction) {
    // With keys at 0, 1 and 3 and time 2, after is the key at 3, so i is 1 and the curve gets (2 -
    // 1) / 2 = 0.5.
    auto after =
        std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& k) { return t < k.time; });
    // Stays 0 before the first key and from the last key on, so callers testing f > 0 do not read
    // keys[i + 1] past the end.
    fraction = 0;
    if (after == keys.begin()) return 0;
    const std::size_t i = static_cast<std::size_t>(after - keys.begin()) - 1;
    if (i + 1 >= keys.size()) return i;
    const float span = keys[i + 1].time - keys[i].time;
    fraction = span > 0 ? keys[i].curve.Apply((time - keys[i].time) / span) : 0;
    return i;
}

// The nearest way round from one angle to the other, for blending two poses.
float BlendAngle(float from, float to, float alpha) {
    // From 350 to 10 degrees with alpha 0.5 this gives 350 + 20 * 0.5 = 360, not a turn back
    // through 180.
    return from + Mathf::DeltaAngle(from, to) * alpha;
}

// Like Segment, for keys without a curve. Returns keys.size() before the first key, which callers
// turn into key 0.
template <typename Key>
std::size_t Last(const std::vector<Key>& keys, float time) {
    auto after =
        std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& k) { return t < k.time; });
    return after == keys.begin() ? keys.size() : static_cast<std::size_t>(after - keys.begin()) - 1;
}

}  // namespace

void Animation::Apply(Skeleton& skeleton, float time, float alpha, bool discrete) const {
    auto& bones = skeleton.GetBones();
    auto& slots = skeleton.GetSlots();
    for (const RotateTimeline& tl : rotations) {
        if (tl.keys.empty()) continue;
        float f = 0;
        const std::size_t i = Segment(tl.keys, time, f);
        float value = tl.keys[i].value;
        // Keys blend as plain numbers, so 0 to 720 is two full turns; only the blend over the
        // current pose takes the short way.
        if (f > 0) value += (tl.keys[i + 1].value - value) * f;
        Bone& b = bones[static_cast<std::size_t>(tl.bone)];
        b.rotation = BlendAngle(b.rotation, b.data->rotation + value, alpha);
    }
    for (const PairTimeline& tl : translations) {
        if (tl.keys.empty()) continue;
        float f = 0;
        const std::size_t i = Segment(tl.keys, time, f);
        float x = tl.keys[i].x, y = tl.keys[i].y;
        if (f > 0) {
            x += (tl.keys[i + 1].x - x) * f;
            y += (tl.keys[i + 1].y - y) * f;
        }
        Bone& b = bones[static_cast<std::size_t>(tl.bone)];
        // The target is setup plus offset: with setup 10, key 4, current 10 and alpha 0.5, x
        // becomes 12.
        b.x += (b.data->x + x - b.x) * alpha;
        b.y += (b.data->y + y - b.y) * alpha;
    }
    for (const PairTimeline& tl : scales) {
        if (tl.keys.empty()) continue;
        float f = 0;
        const std::size_t i = Segment(tl.keys, time, f);
        float x = tl.keys[i].x, y = tl.keys[i].y;
        if (f > 0) {
            x += (tl.keys[i + 1].x - x) * f;
            y += (tl.keys[i + 1].y - y) * f;
        }
        Bone& b = bones[static_cast<std::size_t>(tl.bone)];
        b.scaleX += (b.data->scaleX * x - b.scaleX) * alpha;
        b.scaleY += (b.data->scaleY * y - b.scaleY) * alpha;
    }
    for (const ColorTimeline& tl : colors) {
        if (tl.keys.empty()) continue;
        float f = 0;
        const std::size_t i = Segment(tl.keys, time, f);
        Color c = tl.keys[i].color;
        if (f > 0) c = Color::LerpUnclamped(c, tl.keys[i + 1].color, f);
        Slot& s = slots[static_cast<std::size_t>(tl.slot)];
        s.color = Color::LerpUnclamped(s.color, c, alpha);
    }
    if (!discrete) return;
    for (const AttachmentTimeline& tl : attachments) {
        if (tl.keys.empty()) continue;
        const std::size_t i = Last(tl.keys, time);
        skeleton.SetAttachment(tl.slot, tl.keys[i == tl.keys.size() ? 0 : i].name);
    }
    if (!drawOrder.empty()) {
        const std::size_t i = Last(drawOrder, time);
        skeleton.SetDrawOrder(drawOrder[i == drawOrder.size() ? 0 : i].order);
    }
}

void Animation::CollectEvents(float from, float to, bool withEnd, std::vector<const EventKey*>& out) const {
    // The half-open range lets consecutive calls share a boundary without raising its key twice.
    for (const EventKey& e : events)
        if ((e.time >= from && e.time < to) || (withEnd && e.time == to)) out.push_back(&e);
}

}  // namespace engine
