/*
 * Checks, plays and ends chapter cinematics, which are either videos or instantiated skeleton
 * scenes. CinematicCheck prepares the content for a transition type and reports whether it can be
 * shown, then PlayCinematic starts it and passes on the caller's end callback. Skeleton playback
 * relies on the spineCinematic that the check stored, while videos go through the
 * VideoPlayerController, whose black cover also hides the changes between scenes.
 */
#include "game/cinema/CinematicManager.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/task/Awaitables.h"
#include "engine/task/OperationCanceledException.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiTweens.h"
#include "game/cinema/HelpHerPanel.h"
#include "game/cinema/SpineCinematic.h"
#include "game/cinema/VideoPlayerController.h"
#include "game/foundation/AddressablesManager.h"
#include "game/foundation/Configs.h"
#include "game/foundation/SoundController.h"
#include "game/foundation/TGlobal.h"
#include "game/foundation/ZorvManager.h"
#include "game/story/StoriesManager.h"

std::string CinematicManager::TemplateAddress(const std::string& chapterId, bool intro) {
    // For id "3" an intro gives kTemplateFolder followed by "Intro_Chapter_3.prefab", an outro the
    // same with "Outro_Chapter_3.prefab".
    return std::string(kTemplateFolder) + (intro ? "Intro_Chapter_" : "Outro_Chapter_") + chapterId +
           ".prefab";
}

bool CinematicManager::IsHelpHer(ChapterTransitionType type) {
    return type == ChapterTransitionType::HelpHerVideo_Intro ||
           type == ChapterTransitionType::HelpHerVideo_Outro;
}

engine::Task<bool> CinematicManager::CinematicCheck(ChapterTransitionType transitionType) {
    currentTransitionType = transitionType;
    switch (transitionType) {
        case ChapterTransitionType::Video_Intro:
        case ChapterTransitionType::Video_Outro:
        case ChapterTransitionType::HelpHerVideo_Intro: {
            VideoPlayerController* video = videoPlayerController.Get();
            if (!video) co_return false;
            co_return co_await video->VideoChecker();
        }
        case ChapterTransitionType::Spine_Intro:
            co_return co_await LoadSpine(true);
        case ChapterTransitionType::Spine_Outro:
            co_return co_await LoadSpine(false);
        case ChapterTransitionType::None:
        case ChapterTransitionType::HelpHerVideo_Outro:
            break;
    }
    co_return false;
}

// A failed load keeps the earlier cinematic and answers false; an outro's black scene then stays.
engine::Task<bool> CinematicManager::LoadSpine(bool intro) {
    engine::Ref<CinematicManager> self(this);
    try {
        StoriesManager* story = StoriesManager::Instance.Get();
        // Thrown only to reach the handler below, which logs the reason and lets the function
        // answer false.
        if (!story) throw std::runtime_error("no story in this scene");
        const std::string address = TemplateAddress(story->GetCurrentChapter().id, intro);
        // The fade to black is awaited before the instance is created, so an outro scene never
        // appears over the visible screen. An intro skips this step.
        if (!intro) co_await ShowBlackScene();
        engine::Ref<engine::GameObject> root = co_await AddressablesManager::InstantiateGameObject(address);
        if (!self) co_return false;
        SpineCinematic* cinematic = root ? root->GetComponent<SpineCinematic>() : nullptr;
        if (!cinematic) {
            // Nothing else would hold the useless instance, so it is released before the error is
            // raised.
            AddressablesManager::ReleaseInstance(root);
            throw std::runtime_error("'" + address + "' holds no skeleton cinematic");
        }
        spineCinematic = cinematic;
        co_return true;
    } catch (const engine::OperationCanceledException&) {
        // Cancellation is passed on to the awaiting caller, so it is not mistaken for a cinematic
        // that failed to load.
        throw;
    } catch (const std::exception& e) {
        engine::Log::Format("CinematicManager: {}", e.what());
    }
    co_return false;
}

engine::Task<void> CinematicManager::PlayCinematic(ChapterTransitionType transitionType,
                                                   std::function<void()> onPlayDone) {
    engine::Ref<CinematicManager> self(this);
    VideoPlayerController* video = videoPlayerController.Get();
    switch (transitionType) {
        case ChapterTransitionType::None:
            if (onPlayDone) onPlayDone();
            co_return;
        case ChapterTransitionType::Spine_Intro:
        case ChapterTransitionType::Spine_Outro:
            if (SpineCinematic* cinematic = spineCinematic.Get()) {
                // The cinematic runs on its own, so this task completes right after starting it.
                // Only onPlayDone tells the caller that it has ended.
                cinematic
                    ->SHOW_INTRODUCE([onPlayDone] {
                        if (onPlayDone) onPlayDone();
                    })
                    .Forget();
            } else if (onPlayDone) {
                // Released since its check: nothing to show, and the caller must still go on.
                onPlayDone();
            }
            co_return;
        case ChapterTransitionType::Video_Intro:
        case ChapterTransitionType::Video_Outro:
            // Without a player the break leads to the last line of the function, which still calls
            // onPlayDone so the caller is not left waiting.
            if (!video) break;
            video->PlayVideo(std::move(onPlayDone), true);
            // The black cover stays up for 200 ms after playback is requested, then hides. The
            // manager may be destroyed in that time, hence the test of self.
            co_await engine::Delay(200);
            if (self && self->videoPlayerController)
                self->videoPlayerController->HideBlackBackground().Forget();
            co_return;
        case ChapterTransitionType::HelpHerVideo_Intro:
        case ChapterTransitionType::HelpHerVideo_Outro: {
            if (!video) break;
            auto helpHerEnd = [self, onPlayDone = std::move(onPlayDone)] {
                // The caller's callback comes first and may end the scene, so self is tested only
                // after it and before the panel is touched.
                if (onPlayDone) onPlayDone();
                if (!self) return;
                if (HelpHerPanel* panel = self->helpHer.Get()) {
                    panel->GetGameObject().SetActive(true);
                    panel->ShowHelpHerPanel();
                }
            };
            video->PlayVideo(std::move(helpHerEnd), false);
            co_await engine::Delay(200);
            if (self && self->videoPlayerController)
                self->videoPlayerController->HideBlackBackground().Forget();
            co_return;
        }
    }
    if (onPlayDone) onPlayDone();
}

bool CinematicManager::IsPlayingCinematic() const {
    // Either kind counts: a video being played, or a stored skeleton cinematic whose isPlaying is
    // set.
    if (const VideoPlayerController* video = videoPlayerController.Get(); video && video->IsPlayingVideo())
        return true;
    const SpineCinematic* cinematic = spineCinematic.Get();
    return cinematic && cinematic->isPlaying;
}

void CinematicManager::HelpHerClick() {
    ZorvManager* overlay = ZorvManager::Instance.Get();
    // A second click during a scene change stops here, so it can neither create another play id
    // nor start another load.
    if (overlay && overlay->IsChangingScene()) return;
    if (HelpHerPanel* panel = helpHer.Get()) panel->GetGameObject().SetActive(false);
    // Only the wind track is stopped; other background music plays on.
    if (SoundController* sound = SoundController::instance.Get();
        sound && sound->currentBGMString == "bgm_wind")
        sound->StopBG();
    if (VideoPlayerController* video = videoPlayerController.Get()) video->StopVideoAndClearTexture();
    // The new id is set before the load begins, so it is already in place when the GamePlay scene
    // starts.
    Configs::CurrentGamePlayId = TGlobal::CreateGamePlayId();
    if (overlay) overlay->LoadSceneSplash("GamePlay").Forget();
}

engine::Task<void> CinematicManager::ShowBlackScene() {
    VideoPlayerController* video = videoPlayerController.Get();
    engine::CanvasGroup* black = video ? video->canvasGroupBlack.Get() : nullptr;
    if (!black) co_return;
    // Alpha is zeroed before the object is activated, otherwise a cover left opaque would flash
    // black ahead of the fade.
    black->SetAlpha(0);
    black->GetGameObject().SetActive(true);
    co_await engine::UiTweens::Fade(*black, 1, 0.25f).AwaitCompletion();
}

void CinematicManager::HideBlackScene() {
    // The hiding is not awaited, so callers continue while the cover is still going away.
    if (VideoPlayerController* video = videoPlayerController.Get()) video->HideBlackBackground().Forget();
}
