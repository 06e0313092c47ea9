#pragma once
// The story's chapters and which one is current. A component kept with the story data; reached through
// Instance. This holds what the level flow reads (the current chapter, the content variant); the chapter
// screens add the rest. Main thread only.
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/task/Task.h"
#include "game/story/Chapter.h"

// The content variant; its name is the folder of the level records.
enum class buildVersion { Normal = 0 };
constexpr const char* BuildVersionName(buildVersion) {
    return "Normal";
}

class StoriesManager : public engine::Component {
  public:
    static inline engine::Ref<StoriesManager> Instance;

    ::buildVersion buildVersion = ::buildVersion::Normal;
    std::vector<Chapter> chapters;

    // Numbers the chapters and makes current the one holding min(LevelIndex + 1, TotalLevel) (the first
    // when none does). Completes without waiting.
    engine::Task<void> InitChapters();
    // The current chapter; an empty chapter while the story has none.
    const Chapter& GetCurrentChapter() const;
    // The current chapter's name, or "" without a story manager: what analytics send as "story".
    static std::string CurrentChapterName();

  protected:
    void Awake() override;

  private:
    int current = 0;
};
