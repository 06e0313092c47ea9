/*
 * When the scene starts, the current chapter's quests are matched by name to the story objects
 * under this root, which take the quests' levels and are kept as a sorted list. The item lookups
 * and the bubble's level read that list, so before Start has filled it they find nothing.
 */
#include "game/chapter/ChapterController.h"

#include <algorithm>
#include <map>
#include <string>

#include "engine/scene/GameObject.h"
#include "game/chapter/TalkingController.h"
#include "game/story/StoriesManager.h"

void ChapterController::Awake() {
    if (!instance) instance = this;
}

void ChapterController::Start() {
    StoriesManager* story = StoriesManager::Instance.Get();
    if (!story) return;
    // Two quests naming one object: the later quest's level wins.
    std::map<std::string, int> levelOf;
    for (const Quest& q : story->GetCurrentChapter().Quests) levelOf[q.focusPart] = q.level;
    storyObjects.clear();
    for (StoryObject* o : GetGameObject().GetComponentsInChildren<StoryObject>(false)) {
        // An object that no quest names keeps the level it came with and still joins the list.
        auto it = levelOf.find(o->GetGameObject().GetName());
        if (it != levelOf.end()) o->levelUnlock = it->second;
        storyObjects.emplace_back(o);
    }
    // Stable, so objects of equal level keep the order in which they were collected, and a lookup
    // by name finds the same first match each time.
    std::stable_sort(storyObjects.begin(), storyObjects.end(),
                     [](const engine::Ref<StoryObject>& a, const engine::Ref<StoryObject>& b) {
                         return a->levelUnlock < b->levelUnlock;
                     });
    // Worn items show on the heroine instead; only things of the scene take their earned look here.
    for (const engine::Ref<StoryObject>& o : storyObjects)
        if (levelOf.count(o->GetGameObject().GetName()) && o->objectType == ObjectType::ObjectItem)
            o->SetActiveState();
    // Has to come after the list is filled, because it looks for the active quest's item there.
    UpdateToolTip();
}

void ChapterController::InitChapter() {
    if (CharacterController* heroine = characterController.Get()) heroine->InitData();
}

void ChapterController::UpdateToolTip() {
    TalkingController* bubble = TalkingController::instance.Get();
    StoriesManager* story = StoriesManager::Instance.Get();
    if (!bubble || !story) return;
    const Quest* active = story->GetCurrentChapter().GetActiveQuest();
    // An active quest whose item is not in this scene also gives -1.
    bubble->SetRequieLevel(active && GetStoryObjectType(*active) ? active->level : -1);
}

StoryObject* ChapterController::GetStoryObjectType(const Quest& quest) const {
    // The Refs are tested because an object may have been destroyed since Start collected it.
    for (const engine::Ref<StoryObject>& o : storyObjects)
        if (o && o->GetGameObject().GetName() == quest.focusPart) return o.Get();
    return nullptr;
}

engine::Transform* ChapterController::GetQuestItemPos(const Quest& quest) const {
    StoryObject* o = GetStoryObjectType(quest);
    return o ? &o->GetTransform() : nullptr;
}
