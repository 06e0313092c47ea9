#pragma once
// Loads the current chapter's scene behind the home page when the home scene opens and keeps its root. A
// scene manager of the home scene; the chapter scene lives and dies with it.
#include <string>

#include "engine/scene/Ref.h"
#include "engine/task/Task.h"
#include "game/chapter/ChapterController.h"
#include "game/foundation/Singleton.h"
#include "game/story/ChapterTransition.h"

class StoryController final : public Singleton<StoryController> {
  public:
    engine::Ref<ChapterController> chapterController;
    // A chapter change is under way (the finished chapter's popup is open); cleared when the home scene
    // wakes.
    bool isRunAnimNextChapter = false;

    // "Assets/ZorvResources/Chapters/Chapter <id>.prefab"
    static std::string ChapterAddress(const std::string& id);
    // Stores the chapter's level background and instantiates its scene. A missing scene fails the load.
    engine::Task<void> InitChapter();
    ChapterController* GetCurrentChapterController() const { return chapterController.Get(); }
    // Starts the intro conversation on the transition canvas; completes once it has started. Its end
    // stores the intro as done; so does a canvas that cannot load, since the home flow waits for that.
    engine::Task<void> ShowTransition(ChapterTransition chapterTransition);

  private:
    engine::Task<void> EndTransition();
};
