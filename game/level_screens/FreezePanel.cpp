/*
 * Plays the freeze effect from enabling to release. ShowEffect starts the loop sound, fades the
 * veil in and then sets the frost flashing; HideEffect stops all that, fades both out together and
 * releases the object. The hiding flag links the two, since a hide can arrive while the veil is
 * still fading in.
 */
#include "game/level_screens/FreezePanel.h"

#include "engine/tween/Tweens.h"
#include "game/foundation/AddressablesManager.h"
#include "game/foundation/SoundController.h"

namespace {

// The tween is returned so that the caller can add its ease and loops; the captured reference
// covers a group destroyed while it runs.
engine::Tween FadeGroup(engine::CanvasGroup& group, float alpha, float duration) {
    engine::Ref<engine::CanvasGroup> ref(group);
    return engine::Tweens::To(
        group, [ref] { return ref ? ref->GetAlpha() : 0.0f; },
        [ref](float a) {
            if (ref) ref->SetAlpha(a);
        },
        alpha, duration);
}

void StopLoop() {
    SoundController* sound = SoundController::instance.Get();
    if (sound && sound->sFXLoopAudioSource) sound->StopAndUnload(*sound->sFXLoopAudioSource);
}

}  // namespace

void FreezePanel::OnEnable() {
    ShowEffect().Forget();
}

// Covers a panel that is disabled without HideEffect; after HideEffect this is a repeat stop.
void FreezePanel::OnDisable() {
    StopLoop();
}

engine::Task<void> FreezePanel::ShowEffect() {
    engine::Ref<FreezePanel> self(this);
    hiding = false;
    if (SoundController* sound = SoundController::instance.Get())
        sound->LoadAddressableSFXLoop(SfxClip::sfx_boosters_freeze).Forget();
    SoundController::onSFXLoopPause.Invoke(true);
    if (engine::UiImage* veil = mask.Get()) {
        engine::Ref<engine::UiImage> ref(*veil);
        co_await engine::Tweens::ToAlpha(
            *veil, [ref] { return ref ? ref->GetColor() : engine::Color{}; },
            [ref](engine::Color c) {
                if (ref) ref->SetColor(c);
            },
            1, 0.5f)
            .AwaitCompletion();
        // Without the hiding test, a hide during the veil's fade would be followed by a new
        // endless flash and the particles.
        if (!self || hiding) co_return;
    }
    // A single-stroke flash is the linear ramp; the yoyo makes it breathe 0 -> 1 -> 0 every 2.5 s.
    if (engine::CanvasGroup* frost = freezeComponent.Get())
        FadeGroup(*frost, 1, FlashSeconds).SetEase(engine::Ease::Flash).SetLoops(-1, engine::LoopType::Yoyo);
    if (vfxFreeze) vfxFreeze->SetActive(true);
}

void FreezePanel::HideEffect() {
    // A second call would start another fade-out and release the object twice.
    if (hiding) return;
    hiding = true;
    StopLoop();
    SoundController::onSFXLoopPause.Invoke(false);
    if (vfxFreeze) vfxFreeze->SetActive(false);
    engine::Ref<engine::GameObject> root(GetGameObject());
    auto release = [root] { AddressablesManager::ReleaseInstance(root); };
    engine::CanvasGroup* frost = freezeComponent.Get();
    if (!frost) {
        release();
        return;
    }
    // The yoyo never ends by itself and would keep writing the alpha that the fade-out sets.
    engine::Tweens::Kill(*frost);
    if (engine::UiImage* veil = mask.Get()) engine::Tweens::Kill(*veil);
    // The veil leaves with the frost.
    engine::Ref<engine::UiImage> veilRef = mask;
    engine::Ref<engine::CanvasGroup> frostRef(*frost);
    // Fading from the current alphas avoids a jump: a veil at 0.8 passes 0.4 when k is 0.5, and
    // both reach 0 together.
    const float veilStart = veilRef ? veilRef->GetColor().a : 0;
    const float frostStart = frost->GetAlpha();
    engine::Tweens::Float(1, 0, 0.25f,
                          [veilRef, frostRef, veilStart, frostStart](float k) {
                              if (veilRef) {
                                  engine::Color c = veilRef->GetColor();
                                  c.a = veilStart * k;
                                  veilRef->SetColor(c);
                              }
                              if (frostRef) frostRef->SetAlpha(frostStart * k);
                          })
        .SetTarget(*frost)
        .OnComplete(release);
}
