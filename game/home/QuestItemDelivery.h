#pragma once
// Delivers a won level's quest item into the chapter scene: the item's picture flies from the road map onto
// the story object the active quest names, the scene's tool or background plays its part, the object takes
// its earned look, and the flag is raised when the last step has ended. Pure presentation: what the player
// has earned is the level index, which the road map advances after this in one write, so a delivery cut
// short by a stopped app simply plays again at the next start. A component of the home scene's road map.
#include <functional>
#include <memory>
#include <string>

#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/task/Task.h"
#include "game/story/Quest.h"

class StoryObject;

class QuestItemDelivery : public engine::Component {
  public:
    engine::Ref<engine::SpriteRenderer> flyObjectItem;  // hidden while idle; starts where the scene put it
    bool isFinishRewardConverstation = true;

    // Completes once the picture has arrived and the story steps have started; the end of the delivery is
    // isFinishRewardConverstation. A picture that cannot load, or a quest without its story object, ends
    // the delivery at once with a log line.
    engine::Task<void> RewardItemDressActive(std::string type);
    // The closing part of quest q; raises the flag at its end.
    void ShowEndConversition(const Quest* q);

    static std::string ThumbAddress(const std::string& type);

  protected:
    void OnDestroy() override;

  private:
    engine::Task<void> Fly(engine::Vector3 target);
    engine::Task<void> ToolStep(Quest q, engine::Ref<StoryObject> object);
    void ChangeStep(const Quest& q, StoryObject& object);
    void ThankYou(std::function<void()> then);
    engine::Task<void> CloseQuest(Quest q);
    void HideFlyItem();
    std::shared_ptr<engine::Sprite> picture;
    engine::Vector3 flyStart;
};
