#pragma once
// The root of a loaded chapter scene: it lists the scene's story objects, gives each the level of the quest
// that names it, brings the objects of earned quests to their final look, and finds the object a quest
// names. A component of the chapter scene; the first one keeps the static instance.
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/chapter/StoryObject.h"
#include "game/story/Quest.h"

namespace engine {
class Transform;
}

class ChapterController : public engine::Component {
  public:
    static inline engine::Ref<ChapterController> instance;

    // Active story objects under the root, sorted by levelUnlock; collected when the scene starts.
    std::vector<engine::Ref<StoryObject>> storyObjects;

    // The first story object named the quest's focusPart; null when none.
    StoryObject* GetStoryObjectType(const Quest& quest) const;
    engine::Transform* GetQuestItemPos(const Quest& quest) const;

  protected:
    void Awake() override;
    void Start() override;
};
