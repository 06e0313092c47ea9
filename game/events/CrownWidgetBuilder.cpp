/*
 * Assembles the crown card of the home screen and hands its parts to the MenuCrownChallenge
 * component that runs it. Under the root lies a stretched group with the tap button, and in it two
 * full-size looks, active and locked, each with its own CanvasGroup. The tutorial hint sits next
 * to the group, directly under the root. Texts start empty and the bar at zero, so the card shows
 * no progress until the component fills it.
 */
#include "game/events/CrownWidgetBuilder.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/events/CrowChallengeIcon.h"
#include "game/events/MenuCrownChallenge.h"
#include "game/events/MenuCrownIconGift.h"
#include "game/foundation/CanvasModify.h"
#include "game/foundation/DestinationOfFlyObject.h"
#include "game/foundation/PopUpShell.h"
#include "game/foundation/UiSprites.h"
#include "platform/ui/OverlayKit.h"

namespace {

using engine::Color;
using engine::Vector2;
using platform::OverlayKit;

const Color kCard{0.36f, 0.22f, 0.62f};
const Color kCardLocked{0.55f, 0.52f, 0.60f};
const Color kBarBack{0.20f, 0.11f, 0.38f};
const Color kBarFill{1.0f, 0.80f, 0.22f};
const Color kInk{0.25f, 0.12f, 0.40f};
constexpr Vector2 kSize{330, 220};

// Centres the label on its parent's middle and gives the card's texts one shared outline. Position
// and size are in the parent's units.
engine::Text& Label(const std::string& name, engine::Transform& parent, std::string text, Vector2 position,
                    Vector2 size, float fontSize) {
    return OverlayKit::Label(OverlayKit::Rect(name, parent, {0.5f, 0.5f}, position, size), std::move(text),
                             {.fontSize = fontSize, .outline = kInk, .outlineWidth = 0.22f});
}

// One full-size card background. Shadow and card use the same radius of 36, so their corners
// match. The returned CanvasGroup governs whatever is later placed under this look.
engine::CanvasGroup& Look(const std::string& name, engine::Transform& parent, Color color) {
    engine::RectTransform& rect = OverlayKit::Stretch(name, parent);
    OverlayKit::ShadowBehind(rect, 36, 18, 8, Color(0, 0, 0, 0.25f));
    OverlayKit::Rounded(rect, 36, color).SetRaycastTarget(false);
    return rect.GetGameObject().AddComponent<engine::CanvasGroup>();
}

// Builds a reward picture with its count below. The coin is a placeholder until a reward is set,
// and the CanvasGroup lets the picture and count fade together.
MenuCrownIconGift& RewardIcon(const std::string& name, engine::Transform& parent, Vector2 position) {
    engine::RectTransform& rect = OverlayKit::Rect(name, parent, {0.5f, 0.5f}, position, {96, 96});
    auto& gift = rect.GetGameObject().AddComponent<MenuCrownIconGift>();
    gift.canvasGroup = rect.GetGameObject().AddComponent<engine::CanvasGroup>();
    engine::UiImage& icon = PopUpShell::Image("Icon", rect.GetTransform(), UiSprites::Coin, {0, 0}, {80, 80});
    icon.SetRaycastTarget(false);
    gift.iconGift = icon;
    gift.txtCount = Label("Count", rect.GetTransform(), "", {0, -40}, {140, 44}, 32);
    return gift;
}

}  // namespace

MenuCrownChallenge& CrownWidgetBuilder::Build(engine::Transform& parent) {
    // Anchored to the middle of the parent's left edge, then moved 24 units in and 330 up.
    engine::RectTransform& root = OverlayKit::Rect("CrownChallenge", parent, {0, 0.5f}, {24, 330}, kSize);
    engine::GameObject& g = root.GetGameObject();
    auto& widget = g.AddComponent<MenuCrownChallenge>();
    widget.canvasModify = g.AddComponent<CanvasModify>();
    engine::RectTransform& content = OverlayKit::Stretch("Group", root.GetTransform());
    widget.group = content.GetGameObject().AddComponent<engine::CanvasGroup>();
    auto& tap = content.GetGameObject().AddComponent<engine::Button>();
    OverlayKit::Fill(content, Color(0, 0, 0, 0));  // the whole card takes the tap
    // The handler holds a Ref and tests it, so a tap after the widget is destroyed is ignored.
    engine::Ref<MenuCrownChallenge> self(widget);
    (void)tap.OnClick().Add([self] {
        if (self) self->ShowCrownChallenge();
    });

    engine::CanvasGroup& active = Look("Active", content.GetTransform(), kCard);
    engine::Transform& a = active.GetTransform();
    widget.activeChallenge = active;
    engine::UiImage& crown = PopUpShell::Image("Crown", a, UiSprites::CrownBlue, {-110, 50}, {96, 96});
    // Pictures on the card ignore raycasts, which leaves the transparent fill to receive the tap.
    crown.SetRaycastTarget(false);
    crown.GetGameObject().AddComponent<CrowChallengeIcon>().crownIcon = crown;
    // Keeps the crown's transform as a position on the card, apart from the image that
    // CrowChallengeIcon holds.
    widget.crownPos = crown.GetTransform();
    widget.timeRemainingText = Label("TxtTime", a, "", {40, 56}, {200, 50}, 38);
    engine::RectTransform& back = OverlayKit::Rect("BarBack", a, {0.5f, 0.5f}, {-45, -40}, {200, 44});
    OverlayKit::Rounded(back, 22, kBarBack).SetRaycastTarget(false);
    // An inset of 5 leaves a fill 190 by 34 inside the 200 by 44 back. The radius of 17 is half of
    // 34, so the ends are round.
    engine::RectTransform& fillRect = OverlayKit::Stretch("Fill", back.GetTransform(), 5);
    engine::UiImage& fill = OverlayKit::Rounded(fillRect, 17, kBarFill);
    fill.SetRaycastTarget(false);
    fill.SetType(engine::ImageType::Filled);
    fill.SetFillMethod(engine::FillMethod::Horizontal);
    fill.SetFillAmount(0);
    widget.fillBar = fill;
    widget.txtProcess = Label("TxtProcess", back.GetTransform(), "", {0, 0}, {200, 44}, 30);
    widget.currentIconReward = RewardIcon("NextReward", a, {112, -30});
    // A second reward picture exactly on top of the first and hidden at once. It can move away
    // from that spot while the next reward stays in place.
    MenuCrownIconGift& flying = RewardIcon("FlyReward", a, {112, -30});
    flying.HideGift();
    widget.flyIconReward = flying;
    engine::RectTransform& counter = OverlayKit::Rect("RewardCount", a, {0.5f, 0.5f}, {150, 90}, {64, 64});
    // A radius of 32 on a 64 by 64 square makes a circle.
    OverlayKit::Rounded(counter, 32, Color{0.95f, 0.25f, 0.30f}).SetRaycastTarget(false);
    auto& destination = counter.GetGameObject().AddComponent<DestinationOfFlyObject>();
    destination.txtText = Label("Count", counter.GetTransform(), "", {0, 2}, {64, 56}, 34);
    // The counter stays inactive until something shows it, so the empty circle isn't seen on a
    // fresh card.
    counter.GetGameObject().SetActive(false);
    widget.desRewardCount = destination;

    // Covers the same area as the active look. Both exist from the start and neither is hidden
    // here, so the choice between them is left to the widget.
    engine::CanvasGroup& locked = Look("Locked", content.GetTransform(), kCardLocked);
    engine::Transform& l = locked.GetTransform();
    widget.lockChallenge = locked;
    PopUpShell::Image("Lock", l, UiSprites::Lock, {0, 36}, {80, 80}).SetRaycastTarget(false);
    widget.txtLevelUnlock = Label("TxtLevelUnlock", l, "", {0, -52}, {300, 56}, 36);

    // Placed under the root and not the group, so fading the group doesn't fade it. It is anchored
    // to the card's right edge, 40 units outwards, and starts inactive.
    engine::RectTransform& hand =
        OverlayKit::Rect("HandTut", root.GetTransform(), {1, 0.5f}, {40, 0}, {90, 90});
    PopUpShell::Image("Star", hand.GetTransform(), UiSprites::Star, {0, 0}, {90, 90}).SetRaycastTarget(false);
    hand.GetGameObject().SetActive(false);
    widget.handTut = hand.GetGameObject();
    return widget;
}
