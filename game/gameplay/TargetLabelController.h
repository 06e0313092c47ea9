#pragma once
// The HUD row of goal labels, one per goal entry in entry order, and the quest reveal of a won level with a
// story quest item. One per level scene, reached through `instance` (the first live one keeps it).
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "engine/task/Task.h"
#include "engine/ui/UiImage.h"
#include "game/foundation/LevelEditor.h"
#include "game/gameplay/LabelObjectTarget.h"

class MatchObject;

class TargetLabelController final : public engine::Component {
  public:
    static inline engine::Ref<TargetLabelController> instance;

    engine::Ref<engine::Transform> layout;        // parent of the labels
    engine::Ref<engine::UiImage> blackPanel;      // darkens the screen during the quest reveal
    engine::Ref<engine::GameObject> labelPrefab;  // carries a LabelObjectTarget; kept inactive in the scene
    std::vector<engine::Ref<LabelObjectTarget>> labelObjectTargets;
    engine::Ref<LabelObjectTarget> questItem;

    void InitData(const std::vector<MatchObjectData>& matchObjectDatas);
    // value: -1 when an object of the type entered the bar, +1 when the bar gave one back.
    void UpdateUI(const MatchObject& matchObject, int value);
    // Completes once the quest label starts to grow; the rest runs on.
    engine::Task<void> ShowQuestItem();
    void ReceiveItem();

  protected:
    void Awake() override;

  private:
    engine::Task<void> ReceiveItemAsync();
};
