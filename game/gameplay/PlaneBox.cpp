/*
 * Keeps a slot's occupant and state in step and plays the slot's tweens. ApplyObject and ResetBox
 * write the occupant and the Full or Empty state together, and IsTruePosition measures that
 * occupant against the slot's own x. Tween getters, setters and callbacks hold Refs, so a sprite
 * or slot destroyed in mid-tween is skipped. The warning blink lives in fadeSequence: ShowNhapNhay
 * starts it, HideNhapNhay kills it, and isShowingNhapNhay tells whether it runs.
 */
#include "game/gameplay/PlaneBox.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "game/gameplay/MatchObject.h"

using namespace engine;

namespace {

Tween TweenColor(SpriteRenderer& sprite, const Color& to, float duration) {
    Ref<SpriteRenderer> ref(sprite);
    return Tweens::To(
        sprite, [ref] { return ref ? ref->GetColor() : Color::White(); },
        [ref](Color c) {
            if (ref) ref->SetColor(c);
        },
        to, duration);
}

Tween TweenAlpha(SpriteRenderer& sprite, float alpha, float duration) {
    Ref<SpriteRenderer> ref(sprite);
    return Tweens::ToAlpha(
        sprite, [ref] { return ref ? ref->GetColor() : Color::White(); },
        [ref](Color c) {
            if (ref) ref->SetColor(c);
        },
        alpha, duration);
}

}  // namespace

// Stores a snapshot in world space, so it has to be taken again whenever the slot or the bar has
// moved.
void PlaneBox::SetCenterPos() {
    centerPos = centerPosTf ? centerPosTf->GetPosition() : GetTransform().GetPosition();
}

void PlaneBox::ApplyObject(MatchObject& _matchObject) {
    matchObject = _matchObject;
    planeBoxState = PlaneBoxState::Full;
}

void PlaneBox::ResetBox() {
    matchObject.Reset();
    planeBoxState = PlaneBoxState::Empty;
}

bool PlaneBox::IsTruePosition() const {
    if (!matchObject) {
        Log::Write("PlaneBox::IsTruePosition: slot " + std::to_string(index) +
                   " holds no object; ask only slots that hold one");
        return false;
    }
    // World x alone counts: an occupant 0.4 to either side is in place, one exactly 0.5 away is
    // not.
    const float dx = matchObject->GetTransform().GetPosition().x - GetTransform().GetPosition().x;
    return std::abs(dx) < 0.5f;
}

void PlaneBox::SetPlaceAnim() {
    if (sprSlot) {
        Ref<SpriteRenderer> slot = sprSlot;
        TweenColor(*sprSlot, HexToRGB("#FFCEA0"), 0.1f).OnComplete([slot] {
            if (slot) TweenColor(*slot, Color::White(), 0.2f);
        });
    }
    Ref<Transform> tf(GetTransform());
    Tweens::LocalMoveZ(GetTransform(), 0.175f, 0.1f).SetEase(Ease::Linear).OnComplete([tf] {
        if (tf) Tweens::LocalMoveZ(*tf, 0.0f, 0.15f).SetEase(Ease::Linear);
    });
}

void PlaneBox::SetCorrectAnim(float delay) {
    // The steps last 0.12 + 0.2 + 0.1 + 0.15 = 0.57 seconds and end at local z 0, the slot's
    // resting height.
    Sequence seq = Tweens::NewSequence();
    seq.Append(Tweens::LocalMoveZ(GetTransform(), 0.175f, 0.12f));
    seq.Append(Tweens::LocalMoveZ(GetTransform(), -0.05f, 0.2f).SetEase(Ease::Linear));
    seq.Append(Tweens::LocalMoveZ(GetTransform(), 0.025f, 0.1f).SetEase(Ease::Linear));
    seq.Append(Tweens::LocalMoveZ(GetTransform(), 0.0f, 0.15f).SetEase(Ease::Linear));
    seq.SetTarget(GetTransform());
    seq.SetDelay(delay);
}

Color PlaneBox::HexToRGB(std::string_view hex) {
    // The size test comes first because an empty view has no hex[0] to read.
    if (hex.size() > 1 && hex[0] == '#')
        if (std::optional<Color> c = Color::ParseHtml(hex)) return *c;
    Log::Write("Invalid hex color format: " + std::string(hex));
    return Color(1, 1, 1, 1);
}

void PlaneBox::PlayMergeVfx() {
    if (!vfxMerge) return;
    // Clears the particles of an earlier merge, so two merges close together each start from an
    // empty effect.
    vfxMerge->Stop(true, ParticleStopBehavior::StopEmittingAndClear);
    vfxMerge->Play();
}

Task<void> PlaneBox::ShowNhapNhay() {
    if (isShowingNhapNhay || !sprSlotWarning) co_return;
    isShowingNhapNhay = true;
    fadeSequence = Tweens::NewSequence();
    fadeSequence.Append(TweenAlpha(*sprSlotWarning, 0.7f, 0.75f));
    // Loops without end: 0.75 seconds up to alpha 0.7 and 0.75 seconds back, until HideNhapNhay
    // kills it.
    fadeSequence.SetLoops(-1, LoopType::Yoyo);
    co_return;
}

void PlaneBox::HideNhapNhay() {
    // The endless blink must die before the fade-out starts, or both would write the same alpha.
    fadeSequence.Kill();
    if (sprSlotWarning) TweenAlpha(*sprSlotWarning, 0.0f, 0.2f);
    isShowingNhapNhay = false;
}

void PlaneBox::RemapReferences(const CloneMap& map) {
    // Each Ref field of the slot is passed through the map; a Ref added to the class needs its own
    // line here.
    map.Remap(sprSlot);
    map.Remap(sprSlotWarning);
    map.Remap(sprGlowSlotWarning);
    map.Remap(vfxMerge);
    map.Remap(centerPosTf);
    map.Remap(matchObject);
}
