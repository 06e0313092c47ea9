#pragma once
// The UI icon of each booster, shared by the buttons, tiles and popups that show one.
#include "game/foundation/BoostType.h"
#include "game/foundation/UiSprites.h"

const UiSprite& BoostIcon(BoostType type);
