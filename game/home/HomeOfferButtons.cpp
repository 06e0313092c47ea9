#include "game/home/HomeOfferButtons.h"

#include <string>

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/foundation/LocalizedText.h"
#include "game/foundation/UiSprites.h"
#include "game/home/MenuController.h"
#include "platform/ui/OverlayKit.h"

using engine::Color;
using engine::Vector2;
using platform::OverlayKit;

namespace {

constexpr float kTile = 120;
const Color kCaptionInk{0.36f, 0.16f, 0.52f};

struct TileSpec {
    const char* name;
    const char* captionKey;
    const UiSprite* icon;
    Color color;
    Vector2 position;  // from the home page's centre
    void (MenuController::*open)();
    const UiSprite* badge = nullptr;  // a small picture on the tile's corner
};

engine::GameObject& MakeTile(const TileSpec& spec, engine::Transform& page, MenuController& menu) {
    // The holder carries the shadow with the tile, so a hidden button leaves no shade behind.
    engine::RectTransform& holder =
        OverlayKit::Rect(spec.name, page, {0.5f, 0.5f}, spec.position, {kTile, kTile});
    engine::RectTransform& tile = OverlayKit::Stretch("Tile", holder.GetTransform());
    OverlayKit::ShadowBehind(tile, 32, 14, 6, Color(0, 0, 0, 0.25f));
    OverlayKit::Rounded(tile, 32, spec.color);
    engine::RectTransform& icon =
        OverlayKit::Rect("Icon", tile.GetTransform(), {0.5f, 0.5f}, {0, 10}, {kTile * 0.66f, kTile * 0.66f});
    engine::UiImage& image = icon.GetGameObject().AddComponent<engine::UiImage>();
    UiSprites::Apply(image, *spec.icon);
    image.SetPreserveAspect(true);
    image.SetRaycastTarget(false);
    if (spec.badge) {
        engine::RectTransform& corner =
            OverlayKit::Rect("Badge", tile.GetTransform(), {1, 1}, {12, 12}, {kTile * 0.36f, kTile * 0.36f});
        engine::UiImage& badge = corner.GetGameObject().AddComponent<engine::UiImage>();
        UiSprites::Apply(badge, *spec.badge);
        badge.SetRaycastTarget(false);
    }
    // One line across the tile's foot, shrunk to fit (the languages' captions differ much in length), with a
    // gap to the next tile's caption so two read as two.
    engine::RectTransform& captionRect =
        OverlayKit::Rect("Caption", tile.GetTransform(), {0.5f, 0}, {0, -20}, {kTile + 36, 44});
    engine::Text& caption =
        OverlayKit::Label(captionRect, "", {.fontSize = 30, .outline = kCaptionInk, .outlineWidth = 0.35f});
    caption.SetAutoSizing(true, 20, 30);
    caption.SetRaycastTarget(false);
    caption.GetGameObject().AddComponent<LocalizedText>().key = spec.captionKey;

    engine::Ref<MenuController> owner(menu);
    (void)holder.GetGameObject().AddComponent<engine::Button>().OnClick().Add([owner, open = spec.open] {
        if (MenuController* m = owner.Get()) (m->*open)();
    });
    return holder.GetGameObject();
}

}  // namespace

void HomeOfferButtons::Build(engine::Transform& homePage, MenuController& menu) {
    // Two at each side of the band between the road map and the bottom bar, clear of the chapter scene.
    const TileSpec checkIn{"BtnDailyCheckIn",         "daily_checkin", &UiSprites::IconCheckIn,
                           Color{1.0f, 0.62f, 0.22f}, {-420, -610},    &MenuController::ShowDaiLyCheckIn};
    const TileSpec starter{"BtnStarterPack",           "starter_pack", &UiSprites::IconGift,
                           Color{0.93f, 0.33f, 0.52f}, {-240, -610},   &MenuController::ShowStarterPack};
    const TileSpec removeAds{"BtnRemoveAds",        "remove_ads",
                             &UiSprites::IconNoAds, Color{0.36f, 0.66f, 0.30f},
                             {240, -610},           &MenuController::ShowRemoveAdPopUp};
    const TileSpec removeAdsCoins{"BtnRemoveAdsDouble",  "remove_ads",
                                  &UiSprites::IconNoAds, Color{0.20f, 0.62f, 0.90f},
                                  {420, -610},           &MenuController::ShowRemoveAdDoublePopUp,
                                  &UiSprites::Coin};
    menu.btnDailyCheckIn = MakeTile(checkIn, homePage, menu);
    menu.btnStarterPack = MakeTile(starter, homePage, menu);
    menu.btnRemoveAds = {MakeTile(removeAds, homePage, menu), MakeTile(removeAdsCoins, homePage, menu)};
}
