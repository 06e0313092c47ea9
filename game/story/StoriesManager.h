#pragma once
// The story's chapters, which one is current, and every question about chapter progress. A component in
// each scene that tells the story, reached through Instance; it reads the authored chapters when it wakes.
// Progress is derived from the level index and two kinds of saved keys; the current chapter lives in memory
// only and is derived again at every start. Main thread only.
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/task/Task.h"
#include "game/foundation/RewardItemData.h"
#include "game/story/IChapter.h"

// The content variant; its name is the folder of the level records.
enum class buildVersion { Normal = 0 };
constexpr const char* BuildVersionName(buildVersion) {
    return "Normal";
}

class StoriesManager : public engine::Component {
  public:
    static inline engine::Ref<StoriesManager> Instance;
    static constexpr const char* ChapterResources = "Stories/Chapters";
    static constexpr const char* PendingKey = "IsPendingUpdateChapter";

    // The chapter screens sit above this module; they register how a finished chapter is handed to them.
    struct ChapterScreens {
        std::function<void()> markChapterChange;
        // Completes once the chapter-complete popup has opened.
        std::function<engine::Task<void>(std::vector<RewardItemData>)> showChapterComplete;
        std::function<void(const std::vector<IChapter>&)> initChapterElements;
    };
    static inline ChapterScreens screens;

    ::buildVersion buildVersion = ::buildVersion::Normal;
    std::vector<IChapter> chapters;
    Chapter currentChapterShowing;
    int currentChapterIndex = -1;
    bool IsStoriesUpdateHandled = true;

    // Numbers the chapters and picks the current one from the level index and the pending flag.
    // Completes without waiting.
    engine::Task<void> InitChapters();
    // Throws std::out_of_range before InitChapters or without chapters.
    const Chapter& GetCurrentChapter() const;
    // Hands a finished chapter to the chapter-complete popup, then builds the stories page's cards.
    // IsStoriesUpdateHandled is settled before the first wait.
    engine::Task<void> CheckPendingToNextChapter();
    // The claim of a finished chapter; past the last one the story waits for new chapters.
    void AddChapterIndex();
    bool IsPendingUpdateChapter() const;
    void IsPendingUpdateChapter(bool value);
    void StoriesUpdateHandled() { IsStoriesUpdateHandled = true; }

    // The current chapter's name, or "" without a story: what analytics send as "story".
    static std::string CurrentChapterName();

  protected:
    void Awake() override;

  private:
    void LoadChapters();
};
