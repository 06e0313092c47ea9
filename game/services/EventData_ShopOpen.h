#pragma once
// A shop opening. Nothing is filled at construction; setting the action also makes it the action of the
// shop's purchase events (Configs::actionOpenShop).
#include <string>

#include "game/foundation/EventShopAction.h"

class EventData_ShopOpen {
  public:
    int Level = 0;
    int NumLives = 0;
    std::string Story;
    std::string Booster;

    EventShopAction Action() const { return action; }
    void SetAction(EventShopAction value);

  private:
    EventShopAction action = EventShopAction::click_home;
};
