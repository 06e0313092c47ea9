#pragma once
// The home scene's full-screen chapter video: prepares the current chapter's file from the packed assets,
// plays it into a render texture that a raw image shows, offers Skip after 2 s, and closes through black
// (or, for a help-her video, stops on its last frame) before it reports the end. A component of the home
// scene's cinematic layer; it lives and ends with that scene. Main thread only.
#include <functional>
#include <memory>
#include <string>

#include "engine/events/EventHandle.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/task/Task.h"

namespace engine {
class Button;
class CanvasGroup;
class RawImage;
class RectTransform;
class RenderTexture;
class VideoPlayer;
}  // namespace engine

class VideoPlayerController : public engine::Component {
  public:
    // The picture the videos are authored for.
    static constexpr int kTextureWidth = 1214;
    static constexpr int kTextureHeight = 1620;
    // A file that opens but never yields a frame must not hold the home screen: unscaled seconds.
    static constexpr float kPrepareLimitSeconds = 10;

    engine::Ref<engine::RectTransform> imageRectTransform;
    engine::Ref<engine::VideoPlayer> videoPlayer;
    engine::Ref<engine::CanvasGroup> canvasGroupVideo;
    engine::Ref<engine::CanvasGroup> canvasGroupBlack;
    engine::Ref<engine::Button> btnSkip;
    std::function<void()> OnVideoEnd;
    std::shared_ptr<engine::RenderTexture> renderTexture;
    engine::Ref<engine::RawImage> disPlayTextureSource;

    // "Videos/" + id + ".mp4" under the packed assets.
    static std::string VideoPath(const std::string& id);

    // Prepares the current chapter's video; false (the layer hidden, the black fading out) when its intro
    // is done, there is no story, or the file is missing, broken or not ready within the limit.
    engine::Task<bool> VideoChecker();
    engine::Task<void> InitVideo(std::string videoPath, std::function<void(bool)> result);
    void SetupRenderTexture(int width, int height);
    // Plays what VideoChecker prepared; onVideoEnd runs once, when the video has closed.
    void PlayVideo(std::function<void()> onVideoEnd, bool isClearTexture);
    void BtnSkipClick();
    void CloseAndHideVideo(bool isClearTexture);
    void StopVideo(bool isClearTexture);
    void StopVideoAndClearTexture();
    bool IsPlayingVideo() const;
    engine::Task<void> HideBlackBackground();
    void ShowBlackBackground();
    void ActiveVideoCanvasGroup(bool isActive);
    void FitToScreenHeight();

  protected:
    void Start() override;
    void OnDestroy() override;

  private:
    engine::Task<void> ShowSkipLater();
    engine::Task<void> CloseThroughBlack();
    void ClearTexture();
    void RunVideoEnd();

    engine::EventHandle endReached;
};
