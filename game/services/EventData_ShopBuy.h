#pragma once
// A store purchase started or completed. Nothing is filled at construction.
#include <string>

#include "game/foundation/EventShopAction.h"

struct EventData_ShopBuy {
    std::string PackageId;
    float Value = 0;  // the price
    std::string Currency;
    int Level = 0;
    int NumLives = 0;
    EventShopAction Action = EventShopAction::click_home;
    std::string Story;
    std::string Booster;
};
