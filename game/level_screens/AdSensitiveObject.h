#pragma once
// A screen element that stands elsewhere when the player has removed the adverts (the banner's room is
// free then); decided once, when it starts.
#include "engine/scene/Component.h"
#include "game/gameplay/UIPositionManager.h"

class AdSensitiveObject : public engine::Component {
  public:
    UIElementPosition uIElementPosition;

  protected:
    void Start() override;
};
