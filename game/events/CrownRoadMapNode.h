#pragma once
// One step of the crown road map: its number, its first reward, and a look for passed, current and coming
// steps. Passed steps show as claimed, their flag written on sight. A component on the list item's view,
// rebound as the list recycles it.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/task/Task.h"
#include "game/foundation/RewardThreshold.h"

namespace engine {
class CanvasGroup;
class GameObject;
class Text;
class UiImage;
}  // namespace engine

class CrownRoadMapNode : public engine::Component {
  public:
    engine::Ref<engine::Text> txtLevel;
    engine::Ref<engine::Text> txt_rewardCount;
    engine::Ref<engine::UiImage> icon;
    engine::Ref<engine::GameObject> iconLock;
    engine::Ref<engine::GameObject> iconPink;
    engine::Ref<engine::GameObject> iconGreen;
    engine::Ref<engine::GameObject> iconTick;
    engine::Ref<engine::GameObject> vfxCurrent;
    engine::Ref<engine::CanvasGroup> itemCanvasGroup;
    int index = -1;

    // Fills the view for the step at index; an icon that arrives after the view was rebound is dropped.
    engine::Task<void> SetDisplayNode(RewardThresholdNode data, int stepIndex);
    void SetCurrentNode();
    void SetPendingNode();
    void SetClaimedNode();
    // Marks the step claimed, without a grant.
    void ClaimClick();

  protected:
    void RemapReferences(const engine::CloneMap& map) override;

  private:
    void SetLook(bool pink, bool green, bool lock, bool tick);
};
