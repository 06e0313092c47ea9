#include "game/chapter/StoryController.h"

#include "engine/scene/GameObject.h"
#include "game/foundation/AddressablesManager.h"
#include "game/foundation/Configs.h"
#include "game/story/StoriesManager.h"

std::string StoryController::ChapterAddress(const std::string& id) {
    return "Assets/ZorvResources/Chapters/Chapter " + id + ".prefab";
}

engine::Task<void> StoryController::InitChapter() {
    engine::Ref<StoryController> self(this);
    StoriesManager* story = StoriesManager::Instance.Get();
    if (!story) co_return;
    const Chapter& chapter = story->GetCurrentChapter();
    Configs::currentBG = chapter.bGType;
    engine::Ref<engine::GameObject> scene =
        co_await AddressablesManager::InstantiateGameObject(ChapterAddress(chapter.id));
    if (!self || !scene) co_return;
    chapterController = scene->GetComponent<ChapterController>();
}
