/*
 * Builds each UI tween from a getter, a setter, a goal and a duration, and returns the handle that
 * the generic tween functions give back. The component goes in as the tween's target and is also
 * held by both lambdas, which outlive the call. Nothing is stored here: the value read and written
 * lives in the component, so its own setter decides what a step costs.
 */
#include "engine/ui/UiTweens.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/WorldText.h"

namespace engine {

// Each setter re-resolves its component through a Ref: the runner drops a tween whose target died, and the
// Ref keeps a late step from writing through a dangling pointer all the same.

Tween UiTweens::Color(Graphic& g, engine::Color to, float duration) {
    // Captured by value in both lambdas, because they run after this call has returned and the
    // reference parameter is gone. The getter's default colour only fills in when the component is
    // dead.
    Ref<Graphic> r(g);
    return Tweens::To(
        g, [r] { return r ? r->GetColor() : engine::Color(); },
        [r](engine::Color c) {
            if (r) r->SetColor(c);
        },
        to, duration);
}

// The goal is one float, yet getter and setter carry the whole colour, since alpha is read and
// written as a part of it.
Tween UiTweens::Fade(Graphic& g, float alpha, float duration) {
    Ref<Graphic> r(g);
    return Tweens::ToAlpha(
        g, [r] { return r ? r->GetColor() : engine::Color(); },
        [r](engine::Color c) {
            if (r) r->SetColor(c);
        },
        alpha, duration);
}

Tween UiTweens::Fade(CanvasGroup& group, float alpha, float duration) {
    Ref<CanvasGroup> r(group);
    return Tweens::To(
        group, [r] { return r ? r->GetAlpha() : 0.0f; },
        [r](float a) {
            if (r) r->SetAlpha(a);
        },
        alpha, duration);
}

// A step that changes the colour marks the text dirty, so a running tween makes WorldText rebuild
// its mesh at the next UpdateWorldMesh.
Tween UiTweens::Color(WorldText& t, engine::Color to, float duration) {
    Ref<WorldText> r(t);
    return Tweens::To(
        t, [r] { return r ? r->GetColor() : engine::Color(); },
        [r](engine::Color c) {
            if (r) r->SetColor(c);
        },
        to, duration);
}

Tween UiTweens::Fade(WorldText& t, float alpha, float duration) {
    Ref<WorldText> r(t);
    return Tweens::ToAlpha(
        t, [r] { return r ? r->GetColor() : engine::Color(); },
        [r](engine::Color c) {
            if (r) r->SetColor(c);
        },
        alpha, duration);
}

Tween UiTweens::AnchorPos(RectTransform& rt, Vector2 to, float duration) {
    Ref<RectTransform> r(rt);
    return Tweens::To(
        rt, [r] { return r ? r->GetAnchoredPosition() : Vector2(); },
        [r](Vector2 v) {
            if (r) r->SetAnchoredPosition(v);
        },
        to, duration);
}

// With to = 50 the goal becomes {50, 0} on Axes::X; the 0 only fills the vector and is no goal for
// y.
Tween UiTweens::AnchorPosX(RectTransform& rt, float to, float duration) {
    Ref<RectTransform> r(rt);
    return Tweens::To(
        rt, [r] { return r ? r->GetAnchoredPosition() : Vector2(); },
        [r](Vector2 v) {
            if (r) r->SetAnchoredPosition(v);
        },
        Vector2{to, 0}, duration, Axes::X);
}

Tween UiTweens::AnchorPosY(RectTransform& rt, float to, float duration) {
    Ref<RectTransform> r(rt);
    return Tweens::To(
        rt, [r] { return r ? r->GetAnchoredPosition() : Vector2(); },
        [r](Vector2 v) {
            if (r) r->SetAnchoredPosition(v);
        },
        Vector2{0, to}, duration, Axes::Y);
}

Tween UiTweens::SizeDelta(RectTransform& rt, Vector2 to, float duration) {
    Ref<RectTransform> r(rt);
    return Tweens::To(
        rt, [r] { return r ? r->GetSizeDelta() : Vector2(); },
        [r](Vector2 v) {
            if (r) r->SetSizeDelta(v);
        },
        to, duration);
}

Tween UiTweens::FillAmount(UiImage& image, float to, float duration) {
    Ref<UiImage> r(image);
    return Tweens::To(
        image, [r] { return r ? r->GetFillAmount() : 0.0f; },
        [r](float v) {
            if (r) r->SetFillAmount(v);
        },
        to, duration);
}

}  // namespace engine
