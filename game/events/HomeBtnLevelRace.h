#pragma once
// The level race's button on the home screen: opens the race panel while a race exists, the start popup
// otherwise; its dot says something new can be started. A scene singleton on the button's object.
#include "engine/scene/Ref.h"
#include "game/foundation/Singleton.h"

namespace engine {
class GameObject;
}

class HomeBtnLevelRace : public Singleton<HomeBtnLevelRace> {
  public:
    engine::Ref<engine::GameObject> redNoti;

    // The dot shows with no race, or once the race's end has been shown.
    void CheckIsStartRace();
    void ClickThis();

  protected:
    void Start() override { CheckIsStartRace(); }
    void RemapReferences(const engine::CloneMap& map) override;
};
