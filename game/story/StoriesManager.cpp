#include "game/story/StoriesManager.h"

#include <algorithm>

#include "game/foundation/Configs.h"

void StoriesManager::Awake() {
    if (!Instance) Instance = this;
}

engine::Task<void> StoriesManager::InitChapters() {
    for (std::size_t i = 0; i < chapters.size(); ++i) chapters[i].index = static_cast<int>(i);
    const int level = std::min(Configs::LevelIndex + 1, Configs::TotalLevel);
    current = 0;
    for (std::size_t i = 0; i < chapters.size(); ++i)
        if (chapters[i].levelStart <= level && level <= chapters[i].levelEnd) {
            current = static_cast<int>(i);
            break;
        }
    co_return;
}

const Chapter& StoriesManager::GetCurrentChapter() const {
    static const Chapter none;
    if (chapters.empty()) return none;
    return chapters[static_cast<std::size_t>(current)];
}

std::string StoriesManager::CurrentChapterName() {
    StoriesManager* story = Instance.Get();
    return story ? story->GetCurrentChapter().chapter_name : std::string();
}
