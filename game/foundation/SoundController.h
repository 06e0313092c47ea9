#pragma once
// The one audio service: music, one-shot effects, one looping effect and an extra music channel, each on
// its own audio source, under the player's two persisted switches. Clips are loaded by address when needed
// and released after use. Lives on an object of the loading scene kept across scene loads; a later copy
// removes its own object. Main thread only.
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/events/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/task/CancellationTokenSource.h"
#include "engine/task/Task.h"
#include "game/foundation/SfxClip.h"
#include "game/foundation/SoundExtension.h"

class SoundController : public engine::Component {
  public:
    static inline engine::Ref<SoundController> instance;

    // Builds the service's object ("SoundController" with its four sources) as a root of the active scene;
    // it is kept across scene loads from its Awake on. Callers make one only when `instance` is empty.
    static SoundController& Create();

    // Assigned by the object's builder.
    engine::Ref<engine::AudioSource> bgmAudioSource;
    engine::Ref<engine::AudioSource> sFXAudioSource;
    engine::Ref<engine::AudioSource> sFXLoopAudioSource;
    engine::Ref<engine::AudioSource> bgmExtra;

    static constexpr const char* TURN_OFF_MUSIC_KEY = "TURN_OFF_MUSIC";
    static constexpr const char* TURN_OFF_SOUND_KEY = "TURN_OFF_SOUND";
    static constexpr float MusicVolume = 0.5f;

    // Raised with the new mute state whenever the sound switch is applied.
    static inline engine::Event<bool> onSFXLoopChangeToMute;
    // Raised by others: true pauses, false resumes the scene's looping sounds.
    static inline engine::Event<bool> onSFXLoopPause;
    // The music last requested.
    std::string currentBGMString;

    // --- switches (true: on)
    static bool GetMusicState();
    static bool GetSoundState();
    void SetMuteBGM(bool isMute);
    void SetMuteSFX(bool isMute);
    // While an advert shows; the switches win: a switched-off channel stays muted.
    void MuteBGSound(bool ismute);

    // --- music
    // "Assets/ZorvResources/Sounds/BGM/<name>.mp3" on the source; of two quick requests the later plays.
    engine::Task<void> LoadAddressableBGM(std::string name, engine::AudioSource& source, bool isLoop = true);
    void StopBG();
    void PlayBGAudio(std::shared_ptr<const engine::AudioClip> clip, bool isLoop = true);
    void StopBgmExtraAndReloadBgm();

    // --- effects
    // "Assets/ZorvResources/Sounds/SFX/<clip>.<extension>" once on the effect source after delay ms.
    engine::Task<void> LoadAddressableSFX(SfxClip clip, SoundExtension extension = SoundExtension::mp3,
                                          int delay = 0);
    engine::Task<void> LoadAddressableSFXLoop(SfxClip clip, SoundExtension extension = SoundExtension::mp3);
    // Stops the source, takes its clip off and releases it.
    void StopAndUnload(engine::AudioSource& source);
    engine::Task<void> PlaySFX(std::shared_ptr<const engine::AudioClip> clip);
    engine::Task<void> StopAllSFX();
    void PlayNormalSFX(std::shared_ptr<const engine::AudioClip> clip);

    static std::string MusicAddress(const std::string& name);
    static std::string EffectAddress(SfxClip clip, SoundExtension extension);

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    // Loads by address and remembers the reference, so each is given back at most once.
    engine::Task<std::shared_ptr<engine::AudioClip>> LoadClip(std::string address,
                                                              engine::CancellationToken token);
    void ReleaseClip(const std::shared_ptr<const engine::AudioClip>& clip);

    std::optional<engine::CancellationTokenSource> cancellationTokenSource;  // the latest effect play's
    std::optional<engine::CancellationTokenSource> cancellationTokenSourceBGM;
    std::map<const engine::AudioClip*, int> heldReferences;  // clip -> references this service holds
};
