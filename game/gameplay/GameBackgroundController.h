#pragma once
// Puts the chapter's backdrop under the level: "Assets/ZorvResources/Background/<BGType>.prefab", released
// when the controller goes. The first controller created keeps `instance`; a later one does not replace it.
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/task/Task.h"
#include "game/foundation/BGType.h"

class GameBackgroundController final : public engine::Component {
  public:
    static inline engine::Ref<GameBackgroundController> instance;
    engine::Ref<engine::GameObject> bg;

    static std::string BackgroundAddress(BGType type);
    engine::Task<void> InitBg(BGType bGType);

  protected:
    void Awake() override;
    void OnDestroy() override;
};
