/*
 * Builds the overlay's hierarchy in code and wires its parts into the components that drive them.
 * Build makes the root canvas and the manager, then hangs the veil, blocker, splash and notice
 * under the root. Each builder leaves its object inactive and returns the reference the manager
 * stores, so showing a part starts with activating it. The notice carries a canvas of its own and
 * sorts apart from the other three.
 */
#include "game/foundation/ZorvOverlay.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/foundation/LoadingTextAnimation.h"
#include "game/foundation/ZorvManager.h"
#include "platform/ui/OverlayKit.h"

using engine::Color;
using engine::Vector2;
using platform::OverlayKit;

namespace {

const Color kInk{0.30f, 0.18f, 0.45f};
const Color kSplash{0.58f, 0.44f, 0.84f};
const Color kSplashDeep{0.38f, 0.25f, 0.60f};
const Vector2 kMid{0.5f, 0.5f};

// Labels made here do not take the pointer, so a tap on the text reaches the graphic beneath it.
// The outline colour is fixed to the ink, and the default width of 0 leaves the text without an
// outline.
engine::Text& Label(engine::RectTransform& rect, const char* text, float size, Color color, float outline = 0,
                    bool wrap = false) {
    platform::LabelStyle style;
    style.fontSize = size;
    style.color = color;
    style.outline = kInk;
    style.outlineWidth = outline;
    style.wrap = wrap;
    engine::Text& label = OverlayKit::Label(rect, text, style);
    label.SetRaycastTarget(false);
    return label;
}

engine::GameObject& BuildVeil(engine::Transform& root) {
    engine::RectTransform& veil = OverlayKit::Stretch("Loading", root);
    // Black at 45% opacity dims the scene while leaving it visible.
    OverlayKit::Fill(veil, Color{0, 0, 0, 0.45f});
    engine::RectTransform& label =
        OverlayKit::Rect("txtLoading", veil.GetTransform(), kMid, {0, 0}, {600, 100});
    Label(label, "Loading", 56, Color::White(), 0.25f);
    label.GetGameObject().AddComponent<LoadingTextAnimation>();
    veil.GetGameObject().SetActive(false);
    return veil.GetGameObject();
}

engine::GameObject& BuildBlocker(engine::Transform& root) {
    engine::RectTransform& mask = OverlayKit::Stretch("BlockMask", root);
    // The fill is invisible but needed: the pointer must have a graphic to land on, or taps would
    // pass through to the game.
    OverlayKit::Fill(mask, Color::Clear());
    mask.GetGameObject().SetActive(false);
    return mask.GetGameObject();
}

ChangeSceneSplash& BuildSplash(engine::Transform& root) {
    engine::RectTransform& area = OverlayKit::Stretch("ChangeSceneSplash", root);
    auto& splash = area.GetGameObject().AddComponent<ChangeSceneSplash>();

    // The background takes the pointer, so nothing behind a change can be tapped.
    engine::RectTransform& bg = OverlayKit::Stretch("imgBG", area.GetTransform());
    // The alpha starts at 0, so activating the splash does not cover the scene by itself; the
    // splash keeps this reference to change it.
    splash.imgBG = OverlayKit::Fill(bg, kSplash.WithAlpha(0));

    // The logo starts as a hide leaves it: large and transparent, so the first show zooms in as later ones
    // do.
    engine::RectTransform& logo = OverlayKit::Rect("logo", area.GetTransform(), kMid, {0, 0}, {560, 560});
    OverlayKit::Rounded(logo, 150, Color::White().WithAlpha(0)).SetRaycastTarget(false);
    const Color tiles[] = {{0.98f, 0.38f, 0.56f}, {1.0f, 0.78f, 0.25f}, {0.40f, 0.80f, 0.55f}};
    for (int i = 0; i < 3; ++i) {
        // The centres fall at x = -140, 0 and 140. With tiles 110 wide that leaves gaps of 30 and
        // a row 390 wide, inside the logo's 560.
        engine::RectTransform& tile =
            OverlayKit::Rect("tile", logo.GetTransform(), kMid, {-140.0f + 140.0f * i, 120}, {110, 110});
        OverlayKit::Rounded(tile, 30, tiles[i].WithAlpha(0)).SetRaycastTarget(false);
    }
    engine::RectTransform& title = OverlayKit::Rect("title", logo.GetTransform(), kMid, {0, -70}, {520, 230});
    Label(title, "ZORV", 190, kSplashDeep.WithAlpha(0));
    // Scaling the parent enlarges the tiles and title with it; at 5 the 560 logo spans 2800 units.
    logo.GetTransform().SetLocalScale(engine::Vector3::One() * 5.0f);
    splash.logo = logo;

    engine::RectTransform& text =
        OverlayKit::Rect("txtLoading", area.GetTransform(), {0.5f, 0.25f}, {0, 0}, {700, 110});
    Label(text, "Loading", 60, Color::White(), 0.25f);
    text.GetGameObject().AddComponent<LoadingTextAnimation>();
    // The label keeps its opaque white and is hidden by the group instead, so one alpha fades the
    // text and its outline together.
    auto& group = text.GetGameObject().AddComponent<engine::CanvasGroup>();
    group.SetAlpha(0);
    splash.txtLoading = group;

    area.GetGameObject().SetActive(false);
    return splash;
}

ShopPopupNoti& BuildNotice(engine::Transform& root) {
    engine::RectTransform& area = OverlayKit::Stretch("ShopPopupNoti", root);
    // Its own canvas, so it sorts with the game's popups (the layer is set when it first shows).
    auto& canvas = area.GetGameObject().AddComponent<engine::Canvas>();
    // A nested canvas takes its parent's order unless it overrides it, so the order set next
    // depends on this.
    canvas.SetOverrideSorting(true);
    canvas.SetSortingOrder(500);
    area.GetGameObject().AddComponent<engine::GraphicRaycaster>();
    auto& popup = area.GetGameObject().AddComponent<ShopPopupNoti>();
    popup.canvas = canvas;

    engine::RectTransform& bg = OverlayKit::Stretch("background", area.GetTransform());
    popup.background = OverlayKit::Fill(bg, Color{0, 0, 0, 0});

    engine::RectTransform& panel = OverlayKit::Rect("puMain", area.GetTransform(), kMid, {0, 0}, {880, 660});
    OverlayKit::ShadowBehind(panel, 60, 40, 14, Color{0.20f, 0.10f, 0.30f, 0.35f});
    OverlayKit::Rounded(panel, 60, Color{1.0f, 0.97f, 0.93f});
    popup.puMain = panel;

    engine::RectTransform& head =
        OverlayKit::Rect("Header", panel.GetTransform(), {0.5f, 1.0f}, {0, -20}, {840, 150});
    OverlayKit::Rounded(head, 50, kSplash);
    engine::RectTransform& title = OverlayKit::Stretch("txtTitle", head.GetTransform(), 16);
    // Title and content start empty because each ShowPopupNoti call brings its own texts.
    popup.txtTitle = Label(title, "", 66, Color::White(), 0.3f);

    engine::RectTransform& body =
        OverlayKit::Rect("txtContent", panel.GetTransform(), kMid, {0, 10}, {760, 300});
    // The message's length is up to the caller, so this label wraps within its 760 units, unlike
    // the others.
    popup.txtContent = Label(body, "", 50, kInk, 0, true);

    platform::LabelStyle style;
    style.fontSize = 56;
    style.outline = kInk;
    style.outlineWidth = 0.25f;
    engine::Button& close = OverlayKit::PillButton("btnClose", panel.GetTransform(), {0.5f, 0.0f}, {0, 60},
                                                   {380, 130}, Color{0.40f, 0.80f, 0.55f}, "OK", style);
    // The handler holds a checked reference instead of the popup itself, so a click that outlives
    // the popup does nothing.
    engine::Ref<ShopPopupNoti> ref(&popup);
    (void)close.OnClick().Add([ref] {
        if (ref) ref->ClosePopup();
    });

    area.GetGameObject().SetActive(false);
    return popup;
}

}  // namespace

ZorvManager& ZorvOverlay::Build() {
    OverlayKit::EnsureEventSystem();
    engine::GameObject& root =
        OverlayKit::RootCanvas("ZorvManager", sortingOrder, engine::CanvasScaleMode::ScaleWithScreenSize);
    auto& manager = root.AddComponent<ZorvManager>();
    engine::Transform& t = root.GetTransform();
    // The manager passes over an unset part without a message, so one left unassigned here would
    // simply never appear.
    manager.loading = BuildVeil(t);
    manager.blockMask = BuildBlocker(t);
    manager.changeSceneSplash = BuildSplash(t);
    manager.shopPopupNoti = BuildNotice(t);
    return manager;
}
