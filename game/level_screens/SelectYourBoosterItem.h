#pragma once
// One level-start booster tile: locked until its level, then its count (or the add badge at 0), the free
// badge before the first use, the selection frame with its tick, and the infinity mark with a countdown
// while timed free use runs. A tap chooses the booster for the next level, or opens the purchase popup
// when none is left. Used by the pre-level popup and the failed panel; lives with their objects.
#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/task/CancellationTokenSource.h"
#include "engine/task/Task.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/foundation/BoostData.h"

namespace engine {
class Transform;
}

class SelectYourBoosterItem final : public engine::Component {
  public:
    BoostInfo boostInfo;
    engine::Ref<engine::UiImage> imgIcon, bg;
    engine::Ref<engine::GameObject> amount;  // the count badge, holds txtAmount
    engine::Ref<engine::Text> txtAmount;
    engine::Ref<engine::GameObject> iconLock;  // holds txtLevelUnlock
    engine::Ref<engine::Text> txtLevelUnlock;
    engine::Ref<engine::GameObject> btnAdd, free;
    engine::Ref<engine::GameObject> selecting, selecting_tick, selecting_infinity;
    engine::Ref<engine::Text> txtInfinityTime;
    engine::Ref<engine::Button> button;
    bool isUnlock = false;
    int freeTime = 0;  // seconds of timed free use left

    void InitData(const BoostInfo& info);
    void SelectClick();
    void SetLock();
    void SetUnlock();
    void CheckOutOfValue();
    void CheckInfinity();
    engine::Task<void> CountdownFreeTime();

    // Whether the tile shows its booster as chosen for the next level.
    bool IsSelected() const { return selecting && selecting->IsActiveSelf(); }

    // A tile of size 250x250 (reference canvas units) centred at position under parent.
    static SelectYourBoosterItem& Build(engine::Transform& parent, engine::Vector2 position);

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void RemapReferences(const engine::CloneMap& map) override;

  private:
    bool& ChoiceFlag() const;
    void SetSelected(bool selected);

    engine::Ref<engine::Text> txtFree;  // the free badge's label, in the current language
    engine::CancellationTokenSource cts;
    bool countdownRunning = false;
};
