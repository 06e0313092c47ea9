/*
 * Evaluates easing curves as closed formulas. EaseValue settles both ends first and then switches
 * on the curve, so the formulas and the helpers for bounce, elastic and flash shapes only see t
 * strictly between 0 and 1. The InOut curves join a half-size In to a half-size Out, and the two
 * halves have to meet at 0.5 when t is 0.5. A value outside the enum falls through to linear
 * progress.
 */
#include "engine/tween/Ease.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {

namespace {

constexpr float kHalfPi = Mathf::PI / 2;

float OutBounce(float t) {
    // Four parabolic arcs, each a quarter of the height of the one before (Penner).
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    // n is d squared, so this first arc reaches exactly 1 at t = 1 / d. Each later branch moves t
    // to the middle of its arc and adds the height of the lowest point: at t = 2 / d the second
    // gives 0.25 + 0.75 = 1, so the arcs join without a step.
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// The phase shift s that makes the sine pass through 1 at the start, for amplitude a (already at least 1).
float ElasticShift(float a, float p) {
    // An amplitude of 1 gives a quarter period, 0.075 for p = 0.3, and a larger one shifts less.
    // Below 1 the argument of asin would leave its domain and the result would be NaN, hence the
    // clamp in EaseValue.
    return p / (2 * Mathf::PI) * std::asin(1 / a);
}

float InElastic(float t, float a, float p) {
    float s = ElasticShift(a, p);
    // u runs from -1 to 0 while the power of two grows to 1. At u = 0 the sine is -1 / a, so the
    // product ends on 1 whatever the amplitude.
    float u = t - 1;
    return -(a * std::pow(2.0f, 10 * u) * std::sin((u - s) * 2 * Mathf::PI / p));
}

float OutElastic(float t, float a, float p) {
    float s = ElasticShift(a, p);
    // The swing dies away around 1. At t = 0 the sine term is -1, which puts the start on 0.
    return a * std::pow(2.0f, -10 * t) * std::sin((t - s) * 2 * Mathf::PI / p) + 1;
}

float InOutElastic(float t, float a, float p) {
    float s = ElasticShift(a, p);
    // u runs from -1 to 1 and changes branch at 0, where both formulas give 0.5.
    float u = 2 * t - 1;
    if (u < 0) return -0.5f * (a * std::pow(2.0f, 10 * u) * std::sin((u - s) * 2 * Mathf::PI / p));
    return a * std::pow(2.0f, -10 * u) * std::sin((u - s) * 2 * Mathf::PI / p) * 0.5f + 1;
}

float Flash(float t, float overshoot) {
    int strokes = overshoot >= 1 ? static_cast<int>(overshoot) : 1;
    // A triangle wave: the whole part of u is the stroke, the rest is the progress within it. With
    // overshoot 3 and t = 0.4, u is 1.2, so stroke 1 runs backwards and gives 1 - 0.2 = 0.8.
    float u = t * static_cast<float>(strokes);
    int stroke = static_cast<int>(u);
    float f = u - static_cast<float>(stroke);
    return stroke % 2 == 0 ? f : 1 - f;
}

}  // namespace

float EaseValue(Ease ease, float t, float overshoot, float period) {
    // Has to come before the shared end checks, since its value at t = 1 depends on the stroke
    // count: two strokes end on 0.
    if (ease == Ease::Flash) {
        if (t >= 1) {
            int strokes = overshoot >= 1 ? static_cast<int>(overshoot) : 1;
            return strokes % 2 == 1 ? 1.0f : 0.0f;
        }
        return t <= 0 ? 0.0f : Flash(t, overshoot);
    }
    // The ends are exact for every curve: a float formula is not always 1 at t = 1 (OutExpo gives 1 - 2^-10).
    if (t <= 0) return 0;
    if (t >= 1) return 1;

    const float s = overshoot;
    const float amplitude = overshoot < 1 ? 1 : overshoot;
    switch (ease) {
        case Ease::Linear:
            return t;

        case Ease::InSine:
            return 1 - std::cos(t * kHalfPi);
        case Ease::OutSine:
            return std::sin(t * kHalfPi);
        case Ease::InOutSine:
            return -0.5f * (std::cos(Mathf::PI * t) - 1);

        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2 - t);
        case Ease::InOutQuad:
            return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);

        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            float u = t - 1;
            return u * u * u + 1;
        }
        case Ease::InOutCubic: {
            if (t < 0.5f) return 4 * t * t * t;
            // Over the second half u runs from -1 to 0, so this starts at 0.5 and flattens out at
            // 1.
            float u = 2 * t - 2;
            return 0.5f * u * u * u + 1;
        }

        case Ease::InQuart:
            return t * t * t * t;
        case Ease::OutQuart: {
            float u = t - 1;
            return 1 - u * u * u * u;
        }
        case Ease::InOutQuart: {
            if (t < 0.5f) return 8 * t * t * t * t;
            float u = t - 1;
            return 1 - 8 * u * u * u * u;
        }

        case Ease::InQuint:
            return t * t * t * t * t;
        case Ease::OutQuint: {
            float u = t - 1;
            return u * u * u * u * u + 1;
        }
        case Ease::InOutQuint: {
            if (t < 0.5f) return 16 * t * t * t * t * t;
            float u = 2 * t - 2;
            return 0.5f * u * u * u * u * u + 1;
        }

        case Ease::InExpo:
            // Starts at about 2^-10 instead of 0; the check for t <= 0 above supplies the exact
            // zero.
            return std::pow(2.0f, 10 * (t - 1));
        case Ease::OutExpo:
            return 1 - std::pow(2.0f, -10 * t);
        case Ease::InOutExpo:
            if (t < 0.5f) return 0.5f * std::pow(2.0f, 20 * t - 10);
            return 1 - 0.5f * std::pow(2.0f, -20 * t + 10);

        case Ease::InCirc:
            return 1 - std::sqrt(1 - t * t);
        case Ease::OutCirc: {
            float u = t - 1;
            return std::sqrt(1 - u * u);
        }
        case Ease::InOutCirc: {
            if (t < 0.5f) return 0.5f * (1 - std::sqrt(1 - 4 * t * t));
            float u = 2 * t - 2;
            return 0.5f * (std::sqrt(1 - u * u) + 1);
        }

        case Ease::InBack:
            // With a positive s this is negative until t = s / (s + 1), about 0.63 by default, so
            // the value dips below the start first.
            return t * t * ((s + 1) * t - s);
        case Ease::OutBack: {
            float u = t - 1;
            return u * u * ((s + 1) * u + s) + 1;
        }
        case Ease::InOutBack: {
            // The usual 1.525 keeps InOut's overshoot as deep as In's at the same parameter (Penner).
            float k = s * 1.525f;
            float u = 2 * t;
            if (u < 1) return 0.5f * (u * u * ((k + 1) * u - k));
            u -= 2;
            return 0.5f * (u * u * ((k + 1) * u + k) + 2);
        }

        case Ease::InElastic:
            return InElastic(t, amplitude, period > 0 ? period : 0.3f);
        case Ease::OutElastic:
            return OutElastic(t, amplitude, period > 0 ? period : 0.3f);
        case Ease::InOutElastic:
            return InOutElastic(t, amplitude, period > 0 ? period : 0.45f);

        case Ease::InBounce:
            // The Out curve turned round in both time and value.
            return 1 - OutBounce(1 - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            if (t < 0.5f) return 0.5f * (1 - OutBounce(1 - 2 * t));
            return 0.5f * OutBounce(2 * t - 1) + 0.5f;

        case Ease::Flash:
            break;  // handled above
    }
    return t;
}

const char* EaseName(Ease ease) {
    // Indexed by the enum's numeric value, so the order must match Ease entry for entry. A value
    // past the table's end gives "?".
    static constexpr const char* names[] = {
        "Linear",    "InSine",     "OutSine",     "InOutSine", "InQuad",    "OutQuad",    "InOutQuad",
        "InCubic",   "OutCubic",   "InOutCubic",  "InQuart",   "OutQuart",  "InOutQuart", "InQuint",
        "OutQuint",  "InOutQuint", "InExpo",      "OutExpo",   "InOutExpo", "InCirc",     "OutCirc",
        "InOutCirc", "InBack",     "OutBack",     "InOutBack", "InElastic", "OutElastic", "InOutElastic",
        "InBounce",  "OutBounce",  "InOutBounce", "Flash",
    };
    auto i = static_cast<std::size_t>(ease);
    return i < sizeof(names) / sizeof(names[0]) ? names[i] : "?";
}

}  // namespace engine
