#pragma once
// The game's UI art: bright, rounded, toy-like sprites rendered from the SVG sources beside them
// (assets/Resources/UI/Sprites/Sources, by tools/uiart), shared by every screen so the game has one look.
// Each sprite is a built-in resource path and, for the panels and buttons, the nine-slice border that keeps
// its corners unstretched. Loaded once per process and kept; main thread only.
//
// Panels and buttons are white-free colour art: tint them only to grey them out (disabled) or flash them.
#include <array>
#include <memory>

#include "engine/math/Vector4.h"
#include "engine/render/Sprite.h"

namespace engine {
class UiImage;
}

struct UiSprite {
    const char* path;        // built-in resource path, as engine::AssetSystem::LoadResource takes it
    engine::Vector4 border;  // left, bottom, right, top in sprite pixels; zero: drawn whole
};

namespace UiSprites {
// --- sliced: panels, title ribbon, buttons
inline constexpr UiSprite Panel{"UI/Sprites/panel", {56, 56, 56, 56}};  // cream popup body, 160x160
inline constexpr UiSprite PanelInner{"UI/Sprites/panel_inner", {32, 32, 32, 32}};    // inset cell, 96x96
inline constexpr UiSprite Ribbon{"UI/Sprites/ribbon", {100, 0, 100, 0}};             // red title bar, 320x120
inline constexpr UiSprite ButtonGreen{"UI/Sprites/button_green", {56, 58, 56, 50}};  // pills, 160x112
inline constexpr UiSprite ButtonBlue{"UI/Sprites/button_blue", {56, 58, 56, 50}};
inline constexpr UiSprite ButtonOrange{"UI/Sprites/button_orange", {56, 58, 56, 50}};
// --- icons, 128x128, drawn whole
inline constexpr UiSprite Close{"UI/Sprites/close", {}};
inline constexpr UiSprite Coin{"UI/Sprites/coin", {}};
inline constexpr UiSprite Heart{"UI/Sprites/heart", {}};
inline constexpr UiSprite Star{"UI/Sprites/star", {}};
inline constexpr UiSprite Lock{"UI/Sprites/lock", {}};
inline constexpr UiSprite Tick{"UI/Sprites/tick", {}};
inline constexpr UiSprite Hand{"UI/Sprites/hand", {}};
// --- the home screen's bottom bar
inline constexpr UiSprite IconShop{"UI/Sprites/icon_shop", {}};
inline constexpr UiSprite IconHome{"UI/Sprites/icon_home", {}};
inline constexpr UiSprite IconStories{"UI/Sprites/icon_stories", {}};
inline constexpr UiSprite IconCheckIn{"UI/Sprites/icon_checkin", {}};
inline constexpr UiSprite IconGift{"UI/Sprites/icon_gift", {}};
inline constexpr UiSprite IconNoAds{"UI/Sprites/icon_noads", {}};
// --- the six boosters
inline constexpr UiSprite Magnet{"UI/Sprites/magnet", {}};
inline constexpr UiSprite Undo{"UI/Sprites/undo", {}};
inline constexpr UiSprite Freeze{"UI/Sprites/freeze", {}};
inline constexpr UiSprite Fan{"UI/Sprites/fan", {}};
inline constexpr UiSprite Bomb{"UI/Sprites/bomb", {}};
inline constexpr UiSprite MegaClock{"UI/Sprites/megaclock", {}};
// --- the crowns of the crown challenge, named after its colours
inline constexpr UiSprite CrownBlue{"UI/Sprites/crown_blue", {}};
inline constexpr UiSprite CrownGreen{"UI/Sprites/crown_green", {}};
inline constexpr UiSprite CrownPurple{"UI/Sprites/crown_purple", {}};
inline constexpr UiSprite CrownRed{"UI/Sprites/crown_red", {}};

// --- the player avatars, 160x160, by id - 1; the profile's sprite registry names them "avatar_<id>"
inline constexpr std::array Avatars{
    UiSprite{"UI/Sprites/avatar_1", {}},  UiSprite{"UI/Sprites/avatar_2", {}},
    UiSprite{"UI/Sprites/avatar_3", {}},  UiSprite{"UI/Sprites/avatar_4", {}},
    UiSprite{"UI/Sprites/avatar_5", {}},  UiSprite{"UI/Sprites/avatar_6", {}},
    UiSprite{"UI/Sprites/avatar_7", {}},  UiSprite{"UI/Sprites/avatar_8", {}},
    UiSprite{"UI/Sprites/avatar_9", {}},  UiSprite{"UI/Sprites/avatar_10", {}},
    UiSprite{"UI/Sprites/avatar_11", {}}, UiSprite{"UI/Sprites/avatar_12", {}},
    UiSprite{"UI/Sprites/avatar_13", {}}, UiSprite{"UI/Sprites/avatar_14", {}},
    UiSprite{"UI/Sprites/avatar_15", {}}, UiSprite{"UI/Sprites/avatar_16", {}},
    UiSprite{"UI/Sprites/avatar_17", {}}};

inline constexpr std::array All{Panel,       PanelInner, Ribbon,      ButtonGreen, ButtonBlue, ButtonOrange,
                                Close,       Coin,       Heart,       Star,        Lock,       Tick,
                                Hand,        IconShop,   IconHome,    IconStories, Magnet,     Undo,
                                Freeze,      Fan,        Bomb,        MegaClock,   CrownBlue,  CrownGreen,
                                CrownPurple, CrownRed,   IconCheckIn, IconGift,    IconNoAds};

// The sprite, loaded on first use; null (logged once by the asset system) when it is missing or there is
// no asset system.
std::shared_ptr<engine::Sprite> Get(const UiSprite& sprite);
// Puts the sprite on the image, sliced by its border when it has one. A missing sprite leaves the image a
// plain rectangle of its colour.
void Apply(engine::UiImage& image, const UiSprite& sprite);
}  // namespace UiSprites
