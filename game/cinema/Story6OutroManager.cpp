/*
 * Plays the outro as a short script: start the animation, pull the camera back, show one speech
 * line on the first event and close on the second. Unlike the intro it opens without a cover and
 * fades to black gradually at the end. It relies on the base for Skip, and its script gives way if
 * a skip has already taken the ending.
 */
#include "game/cinema/Story6OutroManager.h"

#include "engine/scene/GameObject.h"
#include "engine/task/OperationCanceledException.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiTweens.h"
#include "engine/ui/WorldText.h"

engine::Task<void> Story6OutroManager::SHOW_INTRODUCE(std::function<void()> onDone) {
    // Hidden first; the base call below brings it up after 3 s.
    if (engine::GameObject* skip = btnSkip.Get()) skip->SetActive(false);
    co_await SpineCinematic::SHOW_INTRODUCE(std::move(onDone));
    isPlaying = true;
    co_await Script();
}

engine::Task<void> Story6OutroManager::Script() {
    engine::Ref<Story6OutroManager> self(this);
    try {
        co_await PlayAnimation(kAnimation);
        CameraSize(3.5f, 0);
        CameraSize(5, 3.5f);
        // The first event has to come after this second, because WaitForEvent does not count
        // earlier ones.
        co_await Wait(1000);
        co_await WaitForEvent();
        if (engine::WorldText* boy = txt_boy_chat.Get()) {
            boy->SetAlpha(1);
            SpeechLine(*boy, "c6_outtro_1", 0.02f);
        }
        co_await WaitForEvent();
        // Claimed before the cover is touched, so the skip's close and this one never work on it
        // together.
        if (!TakeEnding()) co_return;
        if (engine::GameObject* skip = btnSkip.Get()) skip->SetActive(false);
        if (engine::UiImage* cover = mask.Get()) {
            // The template's cover is opaque, so activating it without this would cut to black
            // instead of fading.
            cover->SetAlpha(0);
            cover->GetGameObject().SetActive(true);
            co_await engine::UiTweens::Fade(*cover, 1, 0.25f).SetTarget(*this).AwaitCompletion();
            if (!self) co_return;
        }
        // Switched off only once the cover is fully black, so its disappearance is not seen.
        if (engine::GameObject* scene = spineIntro.Get()) scene->SetActive(false);
        co_await Wait(750);
        if (engine::UiImage* cover = mask.Get())
            co_await engine::UiTweens::Fade(*cover, 0, 0.25f).SetTarget(*this).AwaitCompletion();
        // The object may have gone during the fade; the report and the release need it alive.
        if (!self) co_return;
        ReportAndRelease();
    } catch (const engine::OperationCanceledException&) {
        // Skipped or released: the skip's own close reports the end.
    }
}
