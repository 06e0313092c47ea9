/*
 * Ties one audio source to two static events of SoundController while the component is enabled.
 * OnEnable stores the handles that OnDisable removes, and the handlers turn the mute signal into
 * SetMute and the pause signal into Pause or UnPause.
 */
#include "game/gameplay/SfxLoopListener.h"

#include "engine/audio/AudioSource.h"
#include "engine/prefs/Prefs.h"
#include "game/foundation/SoundController.h"
#include "game/gameplay/GameFlags.h"

void SfxLoopListener::Awake() {
    audioSource = GetComponent<engine::AudioSource>();
}

void SfxLoopListener::OnEnable() {
    // The events are static and can outlive this component, so the handlers reach it through a
    // Ref.
    engine::Ref<SfxLoopListener> self(this);
    muteHandle = SoundController::onSFXLoopChangeToMute.Add([self](bool isMute) {
        if (SfxLoopListener* l = self.Get()) l->LoadSound(isMute);
    });
    pauseHandle = SoundController::onSFXLoopPause.Add([self](bool isPause) {
        if (SfxLoopListener* l = self.Get()) l->PauseSound(isPause);
    });
    if (!engine::Prefs::HasKey(SoundController::TURN_OFF_SOUND_KEY))
        if (engine::AudioSource* source = audioSource.Get()) source->Play();
}

void SfxLoopListener::OnDisable() {
    SoundController::onSFXLoopChangeToMute.Remove(muteHandle);
    SoundController::onSFXLoopPause.Remove(pauseHandle);
}

void SfxLoopListener::LoadSound(bool isMute) {
    if (engine::AudioSource* source = audioSource.Get()) source->SetMute(isMute);
}

void SfxLoopListener::PauseSound(bool isPause) {
    engine::AudioSource* source = audioSource.Get();
    if (!source) return;
    // Pausing is unconditional, but a resume signal that arrives during a freeze is dropped, so
    // the loop needs another one afterwards.
    if (isPause)
        source->Pause();
    else if (!GameFlags::isFreeze)
        source->UnPause();
}
