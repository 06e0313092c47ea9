#pragma once
// The root of a loaded chapter scene: it lists the scene's story objects, gives each the level of the quest
// that names it, brings the objects of earned quests to their final look, and finds the object a quest
// names. A component of the chapter scene; the first one keeps the static instance.
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/chapter/CharacterController.h"
#include "game/chapter/StoryObject.h"
#include "game/story/Quest.h"

namespace engine {
class Transform;
}

class ChapterController : public engine::Component {
  public:
    static inline engine::Ref<ChapterController> instance;

    engine::Ref<CharacterController> characterController;  // the heroine; none in a scene without her
    // Active story objects under the root, sorted by levelUnlock; collected when the scene starts.
    std::vector<engine::Ref<StoryObject>> storyObjects;

    // Her look and mood, once the scene is in place.
    void InitChapter();
    CharacterController* GetCharacterController() const { return characterController.Get(); }
    // Her bubble: the level of the active quest's item, or -1 when no quest is left here.
    void UpdateToolTip();

    // The first story object named the quest's focusPart; null when none.
    StoryObject* GetStoryObjectType(const Quest& quest) const;
    engine::Transform* GetQuestItemPos(const Quest& quest) const;

  protected:
    void Awake() override;
    void Start() override;
};
