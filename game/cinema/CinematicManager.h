#pragma once
// Turns a chapter's transition kind into a cinematic in two steps: the check prepares it and answers
// whether one will play, the play runs what the check prepared and reports its end. A scene manager of the
// home scene; it lives and ends with that scene. Main thread only.
#include <functional>
#include <string>

#include "engine/scene/Ref.h"
#include "engine/task/Task.h"
#include "game/foundation/Singleton.h"
#include "game/story/ChapterTransitionType.h"

class HelpHerPanel;
class SpineCinematic;
class VideoPlayerController;

class CinematicManager final : public Singleton<CinematicManager> {
  public:
    static constexpr const char* kTemplateFolder = "Assets/ZorvResources/Cinematic/";

    engine::Ref<VideoPlayerController> videoPlayerController;
    engine::Ref<SpineCinematic> spineCinematic;  // prepared by the last skeleton check
    engine::Ref<HelpHerPanel> helpHer;
    ChapterTransitionType currentTransitionType = ChapterTransitionType::None;

    // "Assets/ZorvResources/Cinematic/Intro_Chapter_<id>.prefab" or "Outro_Chapter_<id>.prefab".
    static std::string TemplateAddress(const std::string& chapterId, bool intro);
    static bool IsHelpHer(ChapterTransitionType type);

    engine::Task<bool> CinematicCheck(ChapterTransitionType transitionType);
    // Completes 200 ms after the start for the videos and at once for the others; nobody needs to await it.
    engine::Task<void> PlayCinematic(ChapterTransitionType transitionType, std::function<void()> onPlayDone);
    bool IsPlayingCinematic() const;
    void HelpHerClick();
    // The black scene before a skeleton outro: the layer's black cover faded in over 0.25 s. Whoever runs
    // the outro takes it away once the outro's own cover is up.
    engine::Task<void> ShowBlackScene();
    void HideBlackScene();

  private:
    engine::Task<bool> LoadSpine(bool intro);
};
