/*
 * Loads the authored chapters, picks the current one from the saved level index and moves the
 * story on when a chapter is finished. Awake fills the list, and InitChapters must run after it to
 * number the chapters and choose the index that the other methods read. A saved pending flag marks
 * a player who has finished the last chapter, which keeps its completion popup from being shown
 * again.
 */
#include "game/story/StoriesManager.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

#include "engine/assets/AssetSystem.h"
#include "engine/assets/JsonAsset.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "game/foundation/Configs.h"

void StoriesManager::Awake() {
    if (!Instance) Instance = this;
    if (chapters.empty()) LoadChapters();
}

void StoriesManager::LoadChapters() {
    engine::AssetSystem* assets = engine::AssetSystem::Current();
    if (!assets) return;
    for (const auto& json : assets->LoadAllResources<nlohmann::json>(ChapterResources)) {
        try {
            chapters.push_back(engine::JsonAsset::ToRecord<IChapter>(*json, ChapterResources));
        } catch (const std::exception& e) {
            // One bad file costs only its own chapter. The later ones move up a place, since
            // positions are numbered from this list.
            engine::Log::Format("StoriesManager: a chapter was skipped: {}", e.what());
        }
    }
}

engine::Task<void> StoriesManager::InitChapters() {
    const int count = static_cast<int>(chapters.size());
    for (int i = 0; i < count; ++i) chapters[static_cast<std::size_t>(i)].chapter.chapterIndex = i;
    const int levelIndex = Configs::LevelIndex;
    // The cap keeps a player past the end in the last range: with 100 levels, index 100 would give
    // level 101, which becomes 100.
    const int level = std::min(levelIndex + 1, Configs::TotalLevel);
    int found = -1;
    for (int i = 0; i < count && found < 0; ++i) {
        const Chapter& c = chapters[static_cast<std::size_t>(i)].chapter;
        if (c.levelStart <= level && level <= c.levelEnd) found = i;
    }
    // When no range holds the level, an index that is already set stays; only a negative one falls
    // back to 0.
    if (found >= 0)
        currentChapterIndex = found;
    else if (currentChapterIndex < 0)
        currentChapterIndex = 0;
    if (IsPendingUpdateChapter()) {
        const int held = currentChapterIndex;
        currentChapterIndex = count - 1;
        // Levels left to play mean a content update brought chapters past the one that was waiting.
        if (levelIndex + 1 < Configs::TotalLevel)
            IsPendingUpdateChapter(false);
        else
            currentChapterIndex = held;
    }
    // This throws when no chapter was loaded, because no index is then in range.
    currentChapterShowing = GetCurrentChapter();
    co_return;
}

const Chapter& StoriesManager::GetCurrentChapter() const {
    if (currentChapterIndex < 0 || currentChapterIndex >= static_cast<int>(chapters.size()))
        throw std::out_of_range("StoriesManager: no current chapter (index " +
                                std::to_string(currentChapterIndex) + " of " +
                                std::to_string(chapters.size()) + ")");
    return chapters[static_cast<std::size_t>(currentChapterIndex)].chapter;
}

engine::Task<void> StoriesManager::CheckPendingToNextChapter() {
    engine::Ref<StoriesManager> self(this);
    const Chapter& current = GetCurrentChapter();
    // An unearned quest means the chapter is still being played, and a pending flag means its
    // completion was already dealt with; neither needs the popup.
    if (current.GetActiveQuest() || IsPendingUpdateChapter()) {
        IsStoriesUpdateHandled = true;
    } else if (!screens.showChapterComplete) {
        // Without its popup a finished chapter must not hold the home screen; the next start moves on.
        engine::Log::Format("StoriesManager: chapter {} is finished but no chapter-complete popup is there",
                            current.id);
        IsStoriesUpdateHandled = true;
    } else {
        IsStoriesUpdateHandled = false;
        if (screens.markChapterChange) screens.markChapterChange();
        co_await screens.showChapterComplete(current.completeRewards);
        // The manager may be destroyed while the popup is awaited, so no member may be touched
        // before this check.
        if (!self) co_return;
    }
    if (screens.initChapterElements) screens.initChapterElements(chapters);
}

void StoriesManager::AddChapterIndex() {
    ++currentChapterIndex;
    if (currentChapterIndex >= static_cast<int>(chapters.size())) {
        // With five chapters, stepping on from index 4 gives 5, which goes back to 4 and saves the
        // pending flag.
        currentChapterIndex = static_cast<int>(chapters.size()) - 1;
        IsPendingUpdateChapter(true);
    }
}

bool StoriesManager::IsPendingUpdateChapter() const {
    return engine::Prefs::GetInt(PendingKey, 0) == 1;
}

void StoriesManager::IsPendingUpdateChapter(bool value) {
    engine::Prefs::SetInt(PendingKey, value ? 1 : 0);
}

std::string StoriesManager::CurrentChapterName() {
    StoriesManager* story = Instance.Get();
    // The range is tested first because GetCurrentChapter would throw; callers get an empty name
    // instead.
    if (!story || story->currentChapterIndex < 0 ||
        story->currentChapterIndex >= static_cast<int>(story->chapters.size()))
        return {};
    return story->GetCurrentChapter().chapter_name;
}
