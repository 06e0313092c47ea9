/*
 * Adds sound, haptics, locking and a press animation to a button. Awake finds the engine button
 * and the animator and subscribes to the click event; a click then goes through OnButtonClick to
 * ExcuteButton, which may start CoolDown. The isCoolDown flag locks the click handling here, while
 * the engine button's enabled state is switched only for timed cool-downs. Pointer and mouse
 * events drive the animator separately from clicks.
 */
#include "game/foundation/KqButton.h"

#include <cmath>

#include "engine/task/Awaitables.h"
#include "game/foundation/SoundController.h"
#include "game/foundation/VibrationController.h"

KqButton::KqButton(const KqButton& other)
    : Component(other),
      buttonType(other.buttonType),
      time(other.time),
      isVibration(other.isVibration),
      animationType(other.animationType),
      interactable(other.interactable) {}

// --- lifecycle -------------------------------------------------------------------------------------------

void KqButton::Awake() {
    jumpOut = GetComponent<JumpInOutCustom>();
    button = GetComponent<engine::Button>();
    // Sampled once, so a button that was disabled at creation is never enabled by a cool-down.
    isNormalButton = button && button->IsEnabled();
    if (engine::Button* b = button.Get()) {
        engine::Ref<KqButton> self(this);
        clickHandle = b->OnClick().Add([self] {
            if (KqButton* k = self.Get()) k->OnButtonClick();
        });
    }
}

void KqButton::Start() {
    InitializeButton();
}

void KqButton::OnEnable() {
    isCoolDown = false;
}

void KqButton::OnDisable() {
    // Only the flag is reset; a cool-down already waiting is not cancelled and still enables the
    // button when it ends.
    isCoolDown = false;
}

void KqButton::OnDestroy() {
    if (cancellationTokenSource) {
        cancellationTokenSource->Cancel();
        cancellationTokenSource.reset();
    }
    if (engine::Button* b = button.Get()) b->OnClick().Remove(clickHandle);
}

void KqButton::InitializeButton() {
    if (JumpInOutCustom* j = GetComponent<JumpInOutCustom>()) j->SetSimpleAnim();
}

// --- clicks ----------------------------------------------------------------------------------------------

void KqButton::OnButtonClick() {
    if (isVibration && VibrationController::instances) VibrationController::Haptic();
    ExcuteButton();
}

void KqButton::ExcuteButton() {
    auto playClick = [] {
        if (SoundController* sound = SoundController::instance.Get())
            sound->LoadAddressableSFX(SfxClip::sfx_click, SoundExtension::mp3, 0).Forget();
    };
    if (buttonType == ButtonType::Normal) {
        playClick();
        return;
    }
    // A locked click stays silent, though OnButtonClick may already have given its haptic.
    if (isCoolDown) return;
    playClick();
    isCoolDown = true;
    // A one-time lock lasts until the next enable or disable; the button stays enabled, so its bound
    // actions still run on later clicks.
    if (buttonType == ButtonType::OneTime) return;
    if (isNormalButton)
        if (engine::Button* b = button.Get()) b->SetEnabled(false);
    CoolDown().Forget();
}

engine::Task<void> KqButton::CoolDown() {
    engine::Ref<KqButton> self(this);
    // A newer cool-down cancels the older wait, so the earlier one cannot unlock the button too
    // soon.
    if (cancellationTokenSource) cancellationTokenSource->Cancel();
    cancellationTokenSource.emplace();
    engine::CancellationToken token = cancellationTokenSource->Token();
    const int ms = static_cast<int>(std::lround(time * 1000.0f));
    co_await engine::Delay(ms, token);
    // The component may be gone after the wait, so self is checked before any member is touched.
    if (!self) co_return;
    isCoolDown = false;
    if (isNormalButton)
        if (engine::Button* b = button.Get()) b->SetEnabled(true);
}

// --- press animation -------------------------------------------------------------------------------------

void KqButton::Press() {
    if (JumpInOutCustom* j = jumpOut.Get()) j->Hide();
}

void KqButton::Release() {
    if (JumpInOutCustom* j = jumpOut.Get()) j->Show();
}

void KqButton::OnPointerDown(engine::PointerEventData&) {
    if (interactable) Press();
}

void KqButton::OnPointerUp(engine::PointerEventData&) {
    if (interactable) Release();
}

void KqButton::OnPointerClick(engine::PointerEventData&) {}

// Unlike the UI pointer events, the mouse events ignore interactable.
void KqButton::OnMouseDown() {
    Press();
}

void KqButton::OnMouseUp() {
    Release();
}
