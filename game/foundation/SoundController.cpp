/*
 * Plays music, single effects and a looping effect through separate audio sources, loading clips
 * by address. LoadClip counts each load in heldReferences and ReleaseClip gives back only what is
 * counted there, so clips handed in by callers pass through untouched. One token source serves the
 * music loads and another both kinds of effect. The on and off switches live in the prefs as the
 * presence of a key. Awake settles which instance stays, and Start applies the saved switches to
 * the sources.
 */
#include "game/foundation/SoundController.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/task/Awaitables.h"
#include "engine/task/OperationCanceledException.h"
#include "game/foundation/AddressablesManager.h"

using engine::AudioClip;
using engine::AudioSource;
using engine::Prefs;

// The name goes in without folder or extension: "theme" becomes
// "Assets/ZorvResources/Sounds/BGM/theme.mp3".
std::string SoundController::MusicAddress(const std::string& name) {
    return "Assets/ZorvResources/Sounds/BGM/" + name + ".mp3";
}

// The extension comes from the caller and has to match the clip's file; SfxClipExtension holds the
// pairing.
std::string SoundController::EffectAddress(SfxClip clip, SoundExtension extension) {
    return "Assets/ZorvResources/Sounds/SFX/" + std::string(EnumName(clip)) + "." +
           std::string(EnumName(extension));
}

// --- lifecycle -------------------------------------------------------------------------------------------

SoundController& SoundController::Create() {
    engine::GameObject& root = engine::GameObject::Create("SoundController");
    auto source = [&root](const char* name) {
        return engine::Ref<AudioSource>(
            engine::GameObject::Create(name, &root.GetTransform()).AddComponent<AudioSource>());
    };
    engine::Ref<AudioSource> bgm = source("BGM"), sfx = source("SFX"), loop = source("SFXLoop"),
                             extra = source("BGMExtra");
    // The sources are assigned only after the component has been added, so Awake must not count on
    // them. Start is the first to use them.
    auto& controller = root.AddComponent<SoundController>();
    controller.bgmAudioSource = bgm;
    controller.sFXAudioSource = sfx;
    controller.sFXLoopAudioSource = loop;
    controller.bgmExtra = extra;
    return controller;
}

void SoundController::Awake() {
    // A second controller removes its own object and returns before it can take over instance or
    // be kept across scenes.
    if (instance && instance.Get() != this) {
        engine::Destroy(GetGameObject());
        return;
    }
    instance = this;
    engine::DontDestroyOnLoad(GetTransform().Root().GetGameObject());
}

void SoundController::Start() {
    // Only the presence of the key matters, not its value: a stored 0 would also mean that music
    // is off.
    const bool musicOff = Prefs::HasKey(TURN_OFF_MUSIC_KEY);
    for (AudioSource* s : {bgmAudioSource.Get(), bgmExtra.Get()})
        if (s) s->SetMute(musicOff);
    if (musicOff)
        Prefs::SetInt(TURN_OFF_MUSIC_KEY, 1);
    else
        Prefs::DeleteKey(TURN_OFF_MUSIC_KEY);
    // Goes through the setter, so listeners of onSFXLoopChangeToMute also hear the saved state at
    // startup.
    SetMuteSFX(Prefs::HasKey(TURN_OFF_SOUND_KEY));
    cancellationTokenSourceBGM.emplace();
}

void SoundController::OnDestroy() {
    if (cancellationTokenSource) cancellationTokenSource->Cancel();
    if (cancellationTokenSourceBGM) cancellationTokenSourceBGM->Cancel();
}

// --- switches --------------------------------------------------------------------------------------------

bool SoundController::GetMusicState() {
    return !Prefs::HasKey(TURN_OFF_MUSIC_KEY);
}

bool SoundController::GetSoundState() {
    return !Prefs::HasKey(TURN_OFF_SOUND_KEY);
}

void SoundController::SetMuteBGM(bool isMute) {
    for (AudioSource* s : {bgmAudioSource.Get(), bgmExtra.Get()})
        if (s) s->SetMute(isMute);
    if (isMute)
        Prefs::SetInt(TURN_OFF_MUSIC_KEY, 1);
    else
        Prefs::DeleteKey(TURN_OFF_MUSIC_KEY);
}

void SoundController::SetMuteSFX(bool isMute) {
    for (AudioSource* s : {sFXAudioSource.Get(), sFXLoopAudioSource.Get()})
        if (s) s->SetMute(isMute);
    if (isMute)
        Prefs::SetInt(TURN_OFF_SOUND_KEY, 1);
    else
        Prefs::DeleteKey(TURN_OFF_SOUND_KEY);
    // Raised on every call, even when the value has not changed.
    onSFXLoopChangeToMute.Invoke(isMute);
}

// A passing mute that leaves the prefs alone. Each group is touched only while its switch is on,
// so MuteBGSound(false) cannot bring back music or effects the player has turned off.
void SoundController::MuteBGSound(bool ismute) {
    if (GetMusicState())
        for (AudioSource* s : {bgmAudioSource.Get(), bgmExtra.Get()})
            if (s) s->SetMute(ismute);
    if (GetSoundState())
        for (AudioSource* s : {sFXLoopAudioSource.Get(), sFXAudioSource.Get()})
            if (s) s->SetMute(ismute);
}

// --- clips -----------------------------------------------------------------------------------------------

engine::Task<std::shared_ptr<AudioClip>> SoundController::LoadClip(std::string address,
                                                                   engine::CancellationToken token) {
    // The controller may be destroyed while the load is suspended, so it is watched through a Ref
    // and tested before any member is used.
    engine::Ref<SoundController> self(this);
    std::shared_ptr<AudioClip> clip =
        co_await AddressablesManager::Load<AudioClip>(std::move(address), token);
    if (!self) {
        // The service went away while the clip loaded: nobody is left to give it back later.
        AddressablesManager::ReleaseAsset(clip);
        throw engine::OperationCanceledException();
    }
    // One count for each load: a clip loaded twice stands at 2 and needs two ReleaseClip calls
    // before its entry goes.
    ++heldReferences[clip.get()];
    co_return clip;
}

void SoundController::ReleaseClip(const std::shared_ptr<const AudioClip>& clip) {
    if (!clip) return;
    auto it = heldReferences.find(clip.get());
    if (it == heldReferences.end()) return;  // not loaded here, or already given back
    // The entry is erased at zero, so a later clip that happens to get the same address is not
    // taken for one loaded here.
    if (--it->second == 0) heldReferences.erase(it);
    AddressablesManager::ReleaseAsset(clip);
}

// --- music -----------------------------------------------------------------------------------------------

engine::Task<void> SoundController::LoadAddressableBGM(std::string name, AudioSource& source, bool isLoop) {
    engine::Ref<SoundController> self(this);
    // The source was passed by reference and may be gone when the load ends, so it is reached
    // through a Ref from then on.
    engine::Ref<AudioSource> target(source);
    // Set before the load is awaited, as this marks the newest request. If A is asked for and then
    // B, the name is B when A arrives, so A is given back and not played.
    currentBGMString = name;
    if (AudioSource* music = bgmAudioSource.Get()) ReleaseClip(music->GetClip());
    if (!source.IsPlaying()) source.UnPause();
    source.SetVolume(MusicVolume);

    // Named locals, not temporaries inside the co_await: g++ 12 destroys some of those twice.
    engine::CancellationToken token;
    // Before Start has run there is no token source, and the load goes out with a default token
    // that OnDestroy cannot cancel.
    if (cancellationTokenSourceBGM) token = cancellationTokenSourceBGM->Token();
    std::string address = MusicAddress(name);
    std::shared_ptr<AudioClip> clip;
    try {
        // A cancelled load ends quietly. Any other failure is logged and leaves the source without
        // a clip.
        clip = co_await LoadClip(address, token);
    } catch (const engine::OperationCanceledException&) {
        co_return;
    } catch (const std::exception& e) {
        engine::Log::Write(std::string("LoadBGMAudio ") + e.what());
        if (self && target) target->SetClip(nullptr);
        co_return;
    }
    // A later request has taken over while this one loaded: its track is the one to hear.
    if (!self || !target || name != currentBGMString) {
        // With the controller gone its counts are gone too, so the clip goes straight back to the
        // manager.
        if (self)
            ReleaseClip(clip);
        else
            AddressablesManager::ReleaseAsset(clip);
        co_return;
    }
    target->SetClip(clip);
    target->SetLoop(isLoop);
    target->Play();
}

void SoundController::StopBG() {
    if (AudioSource* music = bgmAudioSource.Get()) StopAndUnload(*music);
}

// The clip belongs to the caller and is not counted, so StopBG will stop and clear it without
// releasing it, unless it was also loaded here.
void SoundController::PlayBGAudio(std::shared_ptr<const AudioClip> clip, bool isLoop) {
    AudioSource* music = bgmAudioSource.Get();
    if (!music) return;
    music->SetVolume(MusicVolume);
    music->SetClip(std::move(clip));
    music->SetLoop(isLoop);
    music->Play();
}

void SoundController::StopBgmExtraAndReloadBgm() {
    // Nothing is loaded again: the extra track stops and the main one returns to MusicVolume.
    if (AudioSource* extra = bgmExtra.Get()) extra->Stop();
    if (AudioSource* music = bgmAudioSource.Get()) music->SetVolume(MusicVolume);
}

// --- effects ---------------------------------------------------------------------------------------------

engine::Task<void> SoundController::LoadAddressableSFX(SfxClip clip, SoundExtension extension, int delay) {
    engine::Ref<SoundController> self(this);
    if (cancellationTokenSource) cancellationTokenSource->Cancel();
    co_await engine::Delay(delay);
    if (!self) co_return;

    // A cancelled token source stays cancelled, so this request needs a fresh one before it takes
    // its token.
    cancellationTokenSource.emplace();
    engine::CancellationToken token = cancellationTokenSource->Token();
    std::string address = EffectAddress(clip, extension);
    std::shared_ptr<AudioClip> loaded = co_await LoadClip(address, token);
    // LoadClip throws if the controller has vanished, so this line is reached only with a clip
    // that has been counted.
    AudioSource* effects = sFXAudioSource.Get();
    if (!effects) {
        ReleaseClip(loaded);
        co_return;
    }
    effects->PlayOneShot(loaded);

    engine::Ref<AudioSource> effectsRef(effects);
    engine::CancellationToken current = cancellationTokenSource->Token();
    // The clip has to stay loaded while it is heard. The wait watches the whole source, so other
    // effects played on it make the wait longer.
    co_await engine::WaitUntil([effectsRef] { return !effectsRef || !effectsRef->IsPlaying(); }, current);
    if (!self) co_return;
    if (cancellationTokenSource && !cancellationTokenSource->IsCancellationRequested()) ReleaseClip(loaded);
}

engine::Task<void> SoundController::LoadAddressableSFXLoop(SfxClip clip, SoundExtension extension) {
    engine::Ref<SoundController> self(this);
    if (AudioSource* loop = sFXLoopAudioSource.Get()) loop->Stop();
    // Loops share this token source with single effects, so a later LoadAddressableSFX also
    // cancels a loop that is still loading.
    if (!cancellationTokenSource) cancellationTokenSource.emplace();
    engine::CancellationToken token = cancellationTokenSource->Token();
    std::string address = EffectAddress(clip, extension);
    std::shared_ptr<AudioClip> loaded = co_await LoadClip(address, token);
    AudioSource* loop = sFXLoopAudioSource.Get();
    if (!loop) {
        ReleaseClip(loaded);
        co_return;
    }
    // The source keeps the clip, which is how StopAndUnload later finds what to release.
    loop->SetClip(loaded);
    loop->SetLoop(true);
    loop->Play();
}

void SoundController::StopAndUnload(AudioSource& source) {
    source.Stop();
    // The pointer is taken before the source is cleared, and released last, so the source no
    // longer refers to the clip when it is given back.
    std::shared_ptr<const AudioClip> clip = source.GetClip();
    source.SetClip(nullptr);
    ReleaseClip(clip);
}

engine::Task<void> SoundController::PlaySFX(std::shared_ptr<const AudioClip> clip) {
    if (AudioSource* effects = sFXAudioSource.Get()) effects->PlayOneShot(std::move(clip));
    // Nothing is awaited; co_return makes the function a coroutine, so it can return a Task.
    co_return;
}

engine::Task<void> SoundController::StopAllSFX() {
    // Stops only the source for single effects; a looping effect plays on.
    if (AudioSource* effects = sFXAudioSource.Get()) effects->Stop();
    co_return;
}

void SoundController::PlayNormalSFX(std::shared_ptr<const AudioClip> clip) {
    AudioSource* effects = sFXAudioSource.Get();
    if (!effects) return;
    // Cuts off what the source is playing, so the new clip replaces it, whereas PlaySFX leaves
    // earlier effects running.
    effects->Stop();
    effects->PlayOneShot(std::move(clip));
}
