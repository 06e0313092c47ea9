/*
 * Plays one clip at a time on a game object. Play selects the clip and resolves each curve's path
 * to an object once; Update then moves the time on through Advance, which writes the curve values
 * with Sample before sending the events passed with Raise. The index of the playing clip is shared
 * by all of them: -1 means idle, and a change during an event tells the callers to leave off.
 */
#include "engine/anim/Animator.h"

#include <cmath>

#include "engine/anim/AnimationEvents.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

void SetAxis(Vector3& v, int axis, float value) {
    (axis == 0 ? v.x : axis == 1 ? v.y : v.z) = value;
}

// The axis is the distance from the group's X entry, so LocalScaleZ gives 2 and writes z; the X,
// Y, Z and R, G, B, A entries must stay adjacent and in order.
void ApplyProperty(GameObject& g, ClipProperty p, float v) {
    Transform& t = g.GetTransform();
    switch (p) {
        case ClipProperty::LocalPositionX:
        case ClipProperty::LocalPositionY:
        case ClipProperty::LocalPositionZ: {
            Vector3 pos = t.GetLocalPosition();
            SetAxis(pos, static_cast<int>(p) - static_cast<int>(ClipProperty::LocalPositionX), v);
            t.SetLocalPosition(pos);
            return;
        }
        case ClipProperty::LocalScaleX:
        case ClipProperty::LocalScaleY:
        case ClipProperty::LocalScaleZ: {
            Vector3 s = t.GetLocalScale();
            SetAxis(s, static_cast<int>(p) - static_cast<int>(ClipProperty::LocalScaleX), v);
            t.SetLocalScale(s);
            return;
        }
        case ClipProperty::LocalEulerX:
        case ClipProperty::LocalEulerY:
        case ClipProperty::LocalEulerZ: {
            Vector3 e = t.GetLocalEulerAngles();
            SetAxis(e, static_cast<int>(p) - static_cast<int>(ClipProperty::LocalEulerX), v);
            t.SetLocalEulerAngles(e);
            return;
        }
        case ClipProperty::AnchoredPositionX:
        case ClipProperty::AnchoredPositionY:
        case ClipProperty::SizeDeltaX:
        case ClipProperty::SizeDeltaY: {
            auto* rt = RectTransform::Of(g);
            if (!rt) return;
            const bool x = p == ClipProperty::AnchoredPositionX || p == ClipProperty::SizeDeltaX;
            const bool anchored =
                p == ClipProperty::AnchoredPositionX || p == ClipProperty::AnchoredPositionY;
            Vector2 value = anchored ? rt->GetAnchoredPosition() : rt->GetSizeDelta();
            (x ? value.x : value.y) = v;
            anchored ? rt->SetAnchoredPosition(value) : rt->SetSizeDelta(value);
            return;
        }
        case ClipProperty::ColorR:
        case ClipProperty::ColorG:
        case ClipProperty::ColorB:
        case ClipProperty::ColorA: {
            Graphic* gr = g.GetComponent<Graphic>();
            if (!gr) return;
            Color c = gr->GetColor();
            const int i = static_cast<int>(p) - static_cast<int>(ClipProperty::ColorR);
            (i == 0 ? c.r : i == 1 ? c.g : i == 2 ? c.b : c.a) = v;
            gr->SetColor(c);
            return;
        }
        case ClipProperty::CanvasGroupAlpha:
            if (auto* group = g.GetComponent<CanvasGroup>()) group->SetAlpha(v);
            return;
        case ClipProperty::Active:
            if ((v >= 0.5f) != g.IsActiveSelf()) g.SetActive(v >= 0.5f);
            return;
    }
}

}  // namespace

void Animator::AddClip(AnimationClip clip) {
    // Keys and events are taken to be in time order, so the last one bounds the length: a length
    // of 0 with a last key at 1.5 becomes 1.5.
    for (const ClipCurve& c : clip.curves)
        if (!c.keys.empty()) clip.length = std::max(clip.length, c.keys.back().time);
    if (!clip.events.empty()) clip.length = std::max(clip.length, clip.events.back().time);
    clips.push_back(std::move(clip));
}

bool Animator::Play(std::string_view clipName) {
    int found = -1;
    // The search runs to the end, so the last clip added under a name wins.
    for (std::size_t i = 0; i < clips.size(); ++i)
        if (clips[i].name == clipName) found = static_cast<int>(i);
    if (found < 0) {
        Log::Format("animator on '{}' has no clip '{}'", GetGameObject().GetName(), clipName);
        return false;
    }
    current = found;
    time = 0;
    bindings.clear();
    for (const ClipCurve& c : clips[static_cast<std::size_t>(found)].curves) {
        Transform* t = c.path.empty() ? &GetTransform() : GetTransform().Find(c.path);
        if (!t)
            Log::Format("clip '{}' on '{}': no object at '{}'", clipName, GetGameObject().GetName(), c.path);
        // A missing object still gets an empty entry, since Sample pairs bindings with curves by
        // index.
        bindings.push_back({t ? Ref<GameObject>(t->GetGameObject()) : Ref<GameObject>()});
    }
    // Shows the first pose at once; events at time 0 wait for the first Advance.
    Sample(0);
    return true;
}

void Animator::Stop() {
    current = -1;
}

void Animator::Start() {
    if (!defaultClip.empty() && current < 0) Play(defaultClip);
}

void Animator::Update() {
    // A zero or negative speed holds the clip still, as Advance ignores such steps.
    if (current >= 0) Advance(Time::DeltaTime() * speed);
}

void Animator::Sample(float at) {
    const AnimationClip& clip = clips[static_cast<std::size_t>(current)];
    for (std::size_t i = 0; i < clip.curves.size(); ++i)
        if (GameObject* g = bindings[i].target.Get())
            ApplyProperty(*g, clip.curves[i].property, AnimationClip::Sample(clip.curves[i], at));
}

// The range includes from but not to, so an event on the border of two steps is raised once, by
// the later step. No step follows the end of the clip, hence withEnd.
void Animator::Raise(float from, float to, bool withEnd) {
    const int playing = current;
    for (const ClipEvent& e : clips[static_cast<std::size_t>(playing)].events) {
        if (!((e.time >= from && e.time < to) || (withEnd && e.time == to))) continue;
        AnimationEvents::Send(GetGameObject(), e);
        // A receiver may stop or replace the clip; its later events are not raised then.
        if (current != playing) return;
    }
}

void Animator::Advance(float seconds) {
    if (current < 0 || seconds <= 0) return;
    const AnimationClip& clip = clips[static_cast<std::size_t>(current)];
    const float length = clip.length;
    const int playing = current;
    // A looping clip of zero length is played as a single pass too, since its loop steps would use
    // up no time.
    if (!clip.loop || length <= 0) {
        const float from = time, to = std::min(time + seconds, length);
        const bool ends = to >= length;
        Sample(to);
        // Set before the events go out, so that a receiver calling Play keeps its new clip's time
        // of 0.
        time = to;
        Raise(from, to, ends);
        if (ends && current == playing) {
            // Cleared first, so a listener can start another clip from the callback.
            current = -1;
            onFinished.Invoke(*this);
        }
        return;
    }
    float remaining = seconds;
    // Loop by loop, so each loop's events are raised once even in a long frame.
    for (int guard = 0; remaining > 0 && guard < 64 && current == playing; ++guard) {
        // With length 1, time 0.75 and 0.5 seconds to go, the first step takes 0.25 and wraps, the
        // second runs from 0 to 0.25.
        const float step = std::min(remaining, length - time);
        const float from = time;
        time += step;
        remaining -= step;
        const bool wraps = time >= length;
        Sample(wraps ? length : time);
        Raise(from, time, wraps);
        if (wraps) time = 0;
    }
    // After a step that ended exactly on the wrap, this replaces the end pose with the one at time
    // 0.
    if (current == playing) Sample(time);
}

}  // namespace engine
