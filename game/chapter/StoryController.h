#pragma once
// Loads the current chapter's scene behind the home page when the home scene opens and keeps its root, and
// runs the stories page's sequence after a claimed chapter. A scene manager of the home scene; the chapter
// scene lives and dies with it.
#include <string>

#include "engine/scene/Ref.h"
#include "engine/task/Task.h"
#include "game/chapter/ChapterController.h"
#include "game/chapter/StoryChapterElement.h"
#include "game/foundation/Singleton.h"
#include "game/story/ChapterTransition.h"

class StoryController final : public Singleton<StoryController> {
  public:
    engine::Ref<ChapterController> chapterController;
    // A chapter change is under way (the finished chapter's popup is open, then the stories page shows
    // the change); starts false with each home scene.
    bool isRunAnimNextChapter = false;
    // The cards of the finished chapter and of the next one, registered as they are built during a change.
    engine::Ref<StoryChapterElement> oldChapterElement;
    engine::Ref<StoryChapterElement> newChapterElement;
    // The stories page's sequence runs; card Help buttons wait for it.
    bool IsRunningNextChapterAnim = false;

    // "Assets/ZorvResources/Chapters/Chapter <id>.prefab"
    static std::string ChapterAddress(const std::string& id);
    // Stores the chapter's level background and instantiates its scene. A missing scene fails the load.
    engine::Task<void> InitChapter();
    ChapterController* GetCurrentChapterController() const { return chapterController.Get(); }
    // Starts the intro conversation on the transition canvas; completes once it has started. Its end
    // stores the intro as done; so does a canvas that cannot load, since the home flow waits for that.
    engine::Task<void> ShowTransition(ChapterTransition chapterTransition);
    // After a claim: the stories page, the finished card's finish, then the next card unlocked (its Help
    // enters the new chapter), or past the last chapter the coming-soon card and back home. Started
    // without awaiting; about 5 s.
    engine::Task<void> RunNextChapterAnimation();

  protected:
    void Awake() override;

  private:
    engine::Task<void> EndTransition();
};
