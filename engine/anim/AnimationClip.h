#pragma once
// A keyframed clip for an Animator: float curves of properties of the animated object or of a child found
// by path ("Panel/Star" below the animator's object, "" the object itself), and named events that call
// methods of the target object's components (AnimationEvents). Plain data, built in code by the prefab
// that owns it.
#include <string>
#include <vector>

#include "engine/math/Curve.h"

namespace engine {

enum class ClipProperty {
    LocalPositionX,
    LocalPositionY,
    LocalPositionZ,
    LocalScaleX,
    LocalScaleY,
    LocalScaleZ,
    LocalEulerX,
    LocalEulerY,
    LocalEulerZ,  // degrees
    AnchoredPositionX,
    AnchoredPositionY,  // the target's RectTransform
    SizeDeltaX,
    SizeDeltaY,
    ColorR,
    ColorG,
    ColorB,
    ColorA,            // the target's Graphic
    CanvasGroupAlpha,  // the target's CanvasGroup
    Active,            // the target object shown while the value is 0.5 or more
};

struct ClipKey {
    float time = 0;  // seconds
    float value = 0;
    Curve curve;  // towards the next key
};

struct ClipCurve {
    std::string path;
    ClipProperty property = ClipProperty::LocalPositionX;
    std::vector<ClipKey> keys;  // in time order
};

struct ClipEvent {
    float time = 0;
    std::string function;  // a method name registered with AnimationEvents
    std::string stringParameter;
    float floatParameter = 0;
    int intParameter = 0;
};

struct AnimationClip {
    std::string name;
    float length = 0;  // seconds; at least the last key or event
    bool loop = false;
    std::vector<ClipCurve> curves;
    std::vector<ClipEvent> events;  // in time order

    // The curve's value at time: held before the first key and after the last.
    static float Sample(const ClipCurve& curve, float time);
};

}  // namespace engine
