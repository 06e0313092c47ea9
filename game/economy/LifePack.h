#pragma once
// The header's lives widget: the count with the time to the next life below the maximum, the count with
// the full label at it, or the limitless icon with its countdown; a "-1" flies off when a life is spent.
// It changes only through the lives service's events and when it is enabled. Main thread only.
#include "engine/events/EventHandle.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

class LifePack : public engine::Component {
  public:
    engine::Ref<engine::Text> txtLife;
    engine::Ref<engine::Text> txtLifeTime;
    engine::Ref<engine::GameObject> textFull;
    engine::Ref<engine::GameObject> infinity;
    engine::Ref<engine::Text> txtDecreased;

    void UpdateEnergy(int value);
    void AddAndTurnOnLimitlessTime();
    void EndLimitlessTime();
    // `time`: seconds since the regeneration clock.
    void UpdateTimeGUI(int time);
    void UpdateTimeLimitless(float timer);
    void DescreaseAnim(int val);

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    void ShowFullOrTimer(bool full);

    engine::EventHandle increased, decreased, decreasedAnim, timeChange, limitlessChange, limitlessAdded,
        limitlessEnded;
};
