/*
 * Places its element once by Configs::isRemoveAdsFull, defaulting to its own transform.
 */
#include "game/level_screens/AdSensitiveObject.h"

#include "game/foundation/Configs.h"

void AdSensitiveObject::Start() {
    if (!uIElementPosition.element) uIElementPosition.SetTranform(GetTransform());
    uIElementPosition.SetPosition(Configs::isRemoveAdsFull);
}
