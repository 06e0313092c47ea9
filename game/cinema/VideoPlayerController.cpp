/*
 * Takes one chapter video from check to close. VideoChecker raises the black cover and awaits
 * InitVideo, which binds the render texture and prepares the file; PlayVideo then stores the
 * caller's callback and starts playback. The natural end, the Skip button and a start that fails
 * all meet in CloseAndHideVideo, which leads to RunVideoEnd and the callback. The coroutines hold
 * a Ref to the controller and test it before touching members after a wait, because the scene can
 * end while they are suspended.
 */
#include "game/cinema/VideoPlayerController.h"

#include <exception>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/system/ApplicationPaths.h"
#include "engine/task/Awaitables.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"
#include "engine/video/VideoException.h"
#include "engine/video/VideoPlayer.h"
#include "game/cinema/CinematicManager.h"
#include "game/foundation/ZorvManager.h"
#include "game/story/StoriesManager.h"

namespace {

// Also false when there is no CinematicManager, so a video played without one offers Skip and
// closes through black.
bool IsHelpHerPlaying() {
    CinematicManager* cinema = CinematicManager::Instance();
    return cinema && CinematicManager::IsHelpHer(cinema->currentTransitionType);
}

// Null is accepted, so callers pass the result of Ref::Get() without a test of their own. Only the
// active state changes here; a CanvasGroup keeps its alpha.
void SetShown(engine::Component* c, bool shown) {
    if (c) c->GetGameObject().SetActive(shown);
}

}  // namespace

std::string VideoPlayerController::VideoPath(const std::string& id) {
    return "Videos/" + id + ".mp4";
}

void VideoPlayerController::Start() {
    FitToScreenHeight();
}

void VideoPlayerController::OnDestroy() {
    if (engine::VideoPlayer* player = videoPlayer.Get()) player->loopPointReached.Remove(endReached);
}

// In canvas units, so the picture covers the screen's height whatever the scaler makes of the pixels; a
// tall screen lets its width overflow.
void VideoPlayerController::FitToScreenHeight() {
    engine::RectTransform* image = imageRectTransform.Get();
    if (!image) return;
    const auto* parent = dynamic_cast<const engine::RectTransform*>(image->GetTransform().GetParent());
    if (!parent) return;
    const float height = parent->GetRect().height;
    // height leads the product to keep it in float; kTextureWidth / kTextureHeight alone would be
    // an integer division giving 0. A parent 1920 units high gives a width of 1920 * 1214 / 1620,
    // about 1438.8.
    image->SetSizeDelta({height * kTextureWidth / kTextureHeight, height});
}

// The returns ahead of the block overlay leave the screen as it was. On success the black cover
// stays up at full alpha, and PlayVideo does not lower it, so the caller does that with
// HideBlackBackground.
engine::Task<bool> VideoPlayerController::VideoChecker() {
    engine::Ref<VideoPlayerController> self(this);
    StoriesManager* story = StoriesManager::Instance.Get();
    if (!story || story->chapters.empty()) co_return false;
    const Chapter& chapter = story->GetCurrentChapter();
    if (chapter.isShowIntroDone()) co_return false;
    // A copy, so that nothing after the wait reads through chapter, whose story data may have
    // changed by then.
    const std::string id = chapter.id;
    if (ZorvManager* overlay = ZorvManager::Instance.Get()) overlay->ShowBlockUI();
    co_await engine::Delay(1000);
    // Looked up again rather than kept across the wait, and lifted before the self test, so that a
    // controller destroyed during that second does not leave the screen blocked.
    if (ZorvManager* overlay = ZorvManager::Instance.Get()) overlay->HideBlockUI();
    if (!self) co_return false;
    ActiveVideoCanvasGroup(true);
    ShowBlackBackground();
    bool answered = false, ready = false;
    co_await InitVideo(id, [self, &answered, &ready](bool ok) {
        engine::Log::Write("Init Video Done");
        answered = true;
        ready = ok;
        if (ok || !self) return;
        engine::Log::Write("ActiveVideoCanvasGroup");
        self->ActiveVideoCanvasGroup(false);
        self->HideBlackBackground().Forget();
    });
    co_await engine::WaitUntil([&answered] { return answered; });
    co_return ready;
}

// The videoPath parameter holds a chapter id: VideoPath turns "ch_1" into "Videos/ch_1.mp4". Both
// parameters are taken by value so that they live in the coroutine's frame across the wait for the
// player.
engine::Task<void> VideoPlayerController::InitVideo(std::string videoPath, std::function<void(bool)> result) {
    engine::Ref<VideoPlayerController> self(this);
    SetupRenderTexture(kTextureWidth, kTextureHeight);
    // Chapter ids are letters, digits and underscores (the content test holds them to it), so the path
    // stays inside the packed assets.
    const std::filesystem::path file = engine::ApplicationPaths::PackedAssetsPath() / VideoPath(videoPath);
    engine::VideoPlayer* player = videoPlayer.Get();
    if (!player || !engine::ApplicationPaths::FileExists(file)) {
        engine::Log::Format("VideoPlayerController: no video at '{}'", file.string());
        result(false);
        co_return;
    }
    player->SetTargetTexture(renderTexture);
    player->SetSource(file);
    // Only a VideoException becomes a false result; an exception of another type leaves this
    // coroutine uncaught.
    try {
        co_await player->PrepareAsync(kPrepareLimitSeconds);
    } catch (const engine::VideoException& e) {
        engine::Log::Format("VideoPlayerController: {}", e.what());
        if (self) result(false);
        co_return;
    }
    if (!self) co_return;
    engine::Log::Write("Prepare video done");
    result(true);
}

// A texture of the right size is kept. For another size, ClearTexture detaches the old one from
// player and image and leaves renderTexture null, which makes the next step create its
// replacement.
void VideoPlayerController::SetupRenderTexture(int width, int height) {
    if (renderTexture && (renderTexture->GetWidth() != width || renderTexture->GetHeight() != height))
        ClearTexture();
    if (!renderTexture) renderTexture = engine::RenderTexture::Create(width, height);
    if (engine::VideoPlayer* player = videoPlayer.Get()) player->SetTargetTexture(renderTexture);
    if (engine::RawImage* image = disPlayTextureSource.Get()) image->SetTexture(renderTexture);
}

void VideoPlayerController::PlayVideo(std::function<void()> onVideoEnd, bool isClearTexture) {
    // Stored before anything can close the video, since a missing player or a Play that does not
    // take closes it within this very call.
    OnVideoEnd = std::move(onVideoEnd);
    ActiveVideoCanvasGroup(true);
    engine::VideoPlayer* player = videoPlayer.Get();
    if (player) {
        // Without this, a second PlayVideo would leave two end handlers on the player and the
        // video would close twice.
        player->loopPointReached.Remove(endReached);
        engine::Ref<VideoPlayerController> self(this);
        endReached = player->loopPointReached.Add([self, isClearTexture](engine::VideoPlayer&) {
            if (self) self->CloseAndHideVideo(isClearTexture);
        });
        player->Play();
    }
    // With no playback there would be no end event, so closing here is what still brings the
    // caller its callback. For a help-her video the callback then runs before PlayVideo returns.
    if (!player || !player->IsPlaying()) {
        CloseAndHideVideo(isClearTexture);
        return;
    }
    if (!IsHelpHerPlaying()) ShowSkipLater().Forget();
}

engine::Task<void> VideoPlayerController::ShowSkipLater() {
    engine::Ref<VideoPlayerController> self(this);
    co_await engine::Delay(2000);
    // A video shorter than the wait has closed by now and offers nothing to skip.
    if (self && self->IsPlayingVideo()) SetShown(self->btnSkip.Get(), true);
}

void VideoPlayerController::BtnSkipClick() {
    SetShown(btnSkip.Get(), false);
    // Skip clears the texture whatever PlayVideo was told about it.
    CloseAndHideVideo(true);
}

void VideoPlayerController::CloseAndHideVideo(bool isClearTexture) {
    SetShown(btnSkip.Get(), false);
    // Taken off before the player is stopped, so that an end event raised on the way down could
    // not start a second close.
    if (engine::VideoPlayer* player = videoPlayer.Get()) player->loopPointReached.Remove(endReached);
    StopVideo(isClearTexture);
    if (IsHelpHerPlaying()) {
        RunVideoEnd();
        return;
    }
    CloseThroughBlack().Forget();
}

// Black over the video at +0.35 s, the layer hidden then, the fade-out from +0.55 s, the end reported at
// +0.70 s and the cover gone at +0.90 s.
engine::Task<void> VideoPlayerController::CloseThroughBlack() {
    engine::Ref<VideoPlayerController> self(this);
    // Without a cover the fade is left out and the video layer is hidden at once; the waits and
    // the report of the end still follow.
    engine::CanvasGroup* black = canvasGroupBlack.Get();
    if (black) {
        SetShown(black, true);
        co_await engine::UiTweens::Fade(*black, 1, 0.35f).AwaitCompletion();
        if (!self) co_return;
    }
    ActiveVideoCanvasGroup(false);
    co_await engine::Delay(200);
    if (!self) co_return;
    if (engine::CanvasGroup* cover = canvasGroupBlack.Get()) {
        // The fade outlasts this coroutine, so its completion holds the cover by a Ref of its own
        // and does not depend on the controller.
        engine::Ref<engine::CanvasGroup> coverRef(cover);
        engine::UiTweens::Fade(*cover, 0, 0.35f).OnComplete([coverRef] { SetShown(coverRef.Get(), false); });
    }
    co_await engine::Delay(150);
    if (self) self->RunVideoEnd();
}

// The member is emptied before the call, so a callback that starts another video can store a new
// OnVideoEnd without losing it, and a second close finds nothing to run.
void VideoPlayerController::RunVideoEnd() {
    std::function<void()> end = std::move(OnVideoEnd);
    OnVideoEnd = nullptr;
    if (end) end();
}

void VideoPlayerController::StopVideo(bool isClearTexture) {
    if (engine::VideoPlayer* player = videoPlayer.Get(); player && player->IsPlaying()) player->Stop();
    if (isClearTexture) ClearTexture();
}

void VideoPlayerController::StopVideoAndClearTexture() {
    StopVideo(true);
}

void VideoPlayerController::ClearTexture() {
    if (!renderTexture) return;
    engine::VideoPlayer* player = videoPlayer.Get();
    if (player) {
        player->ClearTarget();
        player->SetTargetTexture(nullptr);
    }
    if (engine::RawImage* image = disPlayTextureSource.Get()) image->SetTexture(nullptr);
    // Drops this component's share only, after player and image have let go of the texture.
    renderTexture.reset();
}

bool VideoPlayerController::IsPlayingVideo() const {
    const engine::VideoPlayer* player = videoPlayer.Get();
    return player && player->IsPlaying();
}

engine::Task<void> VideoPlayerController::HideBlackBackground() {
    engine::Ref<VideoPlayerController> self(this);
    engine::CanvasGroup* black = canvasGroupBlack.Get();
    if (!black) co_return;
    co_await engine::UiTweens::Fade(*black, 0, 0.3f).AwaitCompletion();
    if (self) SetShown(self->canvasGroupBlack.Get(), false);
}

void VideoPlayerController::ShowBlackBackground() {
    engine::CanvasGroup* black = canvasGroupBlack.Get();
    if (!black) return;
    // Both fade-outs leave the alpha at 0, so activating the object alone would show nothing.
    black->SetAlpha(1);
    SetShown(black, true);
}

void VideoPlayerController::ActiveVideoCanvasGroup(bool isActive) {
    SetShown(canvasGroupVideo.Get(), isActive);
}
