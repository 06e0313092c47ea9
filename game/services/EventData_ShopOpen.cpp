/*
 * Keeps the opening action and its global copy in Configs in step.
 */
#include "game/services/EventData_ShopOpen.h"

#include "game/foundation/Configs.h"

void EventData_ShopOpen::SetAction(EventShopAction value) {
    action = value;
    Configs::actionOpenShop = value;
}
