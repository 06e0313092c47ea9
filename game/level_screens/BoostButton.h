#pragma once
// One booster button under the board: locked until its level, then its count, the free badge before the
// first use and the add badge at 0. A tap uses one booster through BoostController, or pauses the level and
// asks for the purchase popup when none is left. Lives with the level scene.
#include <string>

#include "engine/events/EventHandle.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/task/Task.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/foundation/BoostData.h"
#include "game/foundation/BoostType.h"

class BoostButton final : public engine::Component {
  public:
    engine::Ref<engine::GameObject> lockPack;  // shown while locked; holds txtLevelUnlock
    engine::Ref<engine::UiImage> imgIcon;
    engine::Ref<engine::GameObject> btnAdd;     // shown at count 0
    engine::Ref<engine::GameObject> countPack;  // holds txtCount
    engine::Ref<engine::Text> txtCount;
    engine::Ref<engine::Text> txtLevelUnlock;
    engine::Ref<engine::GameObject> free;  // shown while the free first use is unspent
    engine::Ref<engine::Text> txtFree;     // its localised label
    engine::Ref<engine::Button> button;

    BoostType boostType = BoostType::Magnet;
    bool isUnlock = false;
    BoostInfo boostInfo;
    bool spamClick = false;  // the tap guard runs

    static constexpr int TapGuardMs = 750;

    void InitData(const BoostInfo& info);
    void SetLock(int lv);
    void SetUnlock();
    void CheckOutValue();
    void UpdateCountText();
    void CheckChangeCount(BoostType type);
    void AddCount(int value);
    std::string GetBoostDescription() const;
    void UseBoostClick();

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    engine::Task<void> UseBoostAsync();
    engine::Task<void> ReleaseTapGuard();
    void Charge();
    void ShowFreeText();

    engine::EventHandle countChanged, clicked, localeChanged;
};
