/*
 * Plays the intro as one coroutine that alternates timed waits with waits for animation events.
 * Start loads the skeleton, the narration strings and the sound; SHOW_INTRODUCE then puts up the
 * black cover, arms the base's callback and Skip timer, and runs the script. The script either
 * claims the ending and closes the cinematic itself, or is unwound by a cancelled token and leaves
 * the closing to the skip.
 */
#include "game/cinema/Story6IntroManager.h"

#include <exception>

#include "engine/audio/AudioClip.h"
#include "engine/scene/GameObject.h"
#include "engine/task/OperationCanceledException.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiTweens.h"
#include "engine/ui/WorldText.h"
#include "game/foundation/AddressablesManager.h"
#include "game/foundation/SoundController.h"
#include "game/foundation/TGlobal.h"

namespace {

constexpr engine::Vector3 kCloseUp{0.7f, 0.75f, -10};
// The same position that the base restores on a skip; together with size 5, both endings leave the
// camera in the same framing.
constexpr engine::Vector3 kResting{0, 0, -10};

}  // namespace

void Story6IntroManager::Start() {
    // The base call starts the skeleton load; without it PlayAnimation would never find an
    // animation state.
    ScriptedCinematic::Start();
    str_1 = TGlobal::GetLocalizedString(kTable, "quenby_str_1");
    str_1_1 = TGlobal::GetLocalizedString(kTable, "quenby_str_1_1");
    str_2 = TGlobal::GetLocalizedString(kTable, "quenby_str_2");
    str_2_1 = TGlobal::GetLocalizedString(kTable, "quenby_str_2_1");
    LoadSound().Forget();
}

engine::Task<void> Story6IntroManager::LoadSound() {
    engine::Ref<Story6IntroManager> self(this);
    try {
        std::shared_ptr<engine::AudioClip> clip =
            co_await AddressablesManager::Load<engine::AudioClip>(kSound);
        if (self) self->audioClip = std::move(clip);
    } catch (const std::exception&) {
        // Logged by the loader; the cinematic runs silent.
    }
}

engine::Task<void> Story6IntroManager::SHOW_INTRODUCE(std::function<void()> onDone) {
    // The template's cover is already opaque, so activating it is enough to open on black.
    if (engine::UiImage* cover = mask.Get()) cover->GetGameObject().SetActive(true);
    co_await SpineCinematic::SHOW_INTRODUCE(std::move(onDone));
    isPlaying = true;
    // The sound plays only if its load has finished by now; a later arrival is stored but not
    // started.
    if (SoundController* sound = SoundController::instance.Get(); sound && audioClip)
        sound->PlaySFX(audioClip).Forget();
    co_await Script();
}

void Story6IntroManager::SkipClick() {
    // The effect sound is outside the script's token and tweens, so the base skip would leave it
    // playing.
    if (SoundController* sound = SoundController::instance.Get()) sound->StopAllSFX().Forget();
    SpineCinematic::SkipClick();
}

engine::Task<void> Story6IntroManager::Script() {
    engine::Ref<Story6IntroManager> self(this);
    try {
        // One second of full black before the cover fades and the animation starts.
        co_await Wait(1000);
        if (engine::UiImage* cover = mask.Get()) engine::UiTweens::Fade(*cover, 0, 0.25f).SetTarget(*this);
        co_await PlayAnimation(kAnimation);
        // Snaps the size to 3.5, then widens it to 5 over 3.5 s. The two calls must stay in this
        // order, since the tween has to start from the snapped size.
        CameraSize(3.5f, 0);
        CameraSize(5, 3.5f);
        co_await Wait(1500);
        if (engine::Text* text = txtintro.Get()) Narrate(*text, str_1, 2);
        // Longer than the first narration, which is gone 2.65 s after its start, so the shared
        // text is free when the second one begins.
        co_await Wait(3000);
        if (engine::Text* text = txtintro.Get()) Narrate(*text, str_1_1, 2.5f);
        co_await WaitForEvent();
        CameraTo(kCloseUp, 3, 1);
        co_await WaitForEvent();
        if (engine::WorldText* boy = txt_boy_chat.Get()) {
            // The text starts at alpha 0 and each finished line fades it back to 0, so it must be
            // made visible before every line.
            boy->SetAlpha(1);
            SpeechLine(*boy, "quenby_txt_boy_chat_1", 0.02f);
        }
        co_await WaitForEvent();
        if (engine::WorldText* girl = txt_girl_chat.Get()) {
            girl->SetAlpha(1);
            SpeechLine(*girl, "quenby_txt_girl_chat_1", 0.03f);
        }
        co_await WaitForEvent();
        if (engine::WorldText* boy = txt_boy_chat.Get()) {
            boy->SetAlpha(1);
            SpeechLine(*boy, "quenby_txt_boy_chat_2", 0.02f);
        }
        co_await WaitForEvent();
        CameraTo(kResting, 5, 1.5f);
        co_await WaitForEvent();
        if (engine::Text* text = txtintro.Get()) Narrate(*text, str_2, 2);
        // The same rule as above: 3.1 s leaves 0.45 s after the previous narration has faded out.
        co_await Wait(3100);
        if (engine::Text* text = txtintro.Get()) Narrate(*text, str_2_1, 2.5f);
        co_await WaitForEvent();
        // From here a Skip click no longer starts the base's close, so the script must carry the
        // ending through to the report.
        if (!TakeEnding()) co_return;
        if (engine::GameObject* skip = btnSkip.Get()) skip->SetActive(false);
        if (engine::UiImage* cover = mask.Get()) {
            // The opening fade left the cover at alpha 0. It goes opaque at once, and the scene is
            // switched off behind it.
            cover->SetAlpha(1);
            cover->GetGameObject().SetActive(true);
        }
        if (engine::GameObject* scene = spineIntro.Get()) scene->SetActive(false);
        co_await Wait(1000);
        if (engine::UiImage* cover = mask.Get())
            co_await engine::UiTweens::Fade(*cover, 0, 0.35f).SetTarget(*this).AwaitCompletion();
        // The fade is awaited directly and not through a script step, so the object's life is
        // checked here before the report.
        if (!self) co_return;
        ReportAndRelease();
    } catch (const engine::OperationCanceledException&) {
        // Skipped or released: the skip's own close reports the end.
    }
}
