/*
 * Maps a booster type to the sprite that stands for it, through one switch; a value outside the
 * listed cases gets the magnet sprite, so a reference always comes back.
 */
#include "game/level_screens/BoostIcon.h"

const UiSprite& BoostIcon(BoostType type) {
    switch (type) {
        case BoostType::Magnet:
            return UiSprites::Magnet;
        case BoostType::Undo:
            return UiSprites::Undo;
        case BoostType::Freeze:
            return UiSprites::Freeze;
        case BoostType::Fan:
            return UiSprites::Fan;
        case BoostType::MegaClock:
            return UiSprites::MegaClock;
        case BoostType::Airplane:
            return UiSprites::Bomb;
    }
    return UiSprites::Magnet;
}
