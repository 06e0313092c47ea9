#include "game/chapter/GroupStoryObject.h"

void GroupStoryObject::ShowActionComplete(std::function<void()> onComplete) {
    StoryObject::SetActiveState();
    for (const engine::Ref<StoryObject>& member : storyObjects)
        if (StoryObject* m = member.Get()) m->ShowActionComplete(nullptr);
    if (onComplete) onComplete();
}

// The group's own effects stay as they are; only the members take their final looks.
void GroupStoryObject::SetActiveState() {
    if (!IsEarned()) return;
    for (const engine::Ref<StoryObject>& member : storyObjects)
        if (StoryObject* m = member.Get()) m->SetActiveState();
}
