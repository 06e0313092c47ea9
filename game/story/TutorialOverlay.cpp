/*
 * Builds the widgets of tutorial templates and places a rect on a point of the screen. A template
 * starts from Root and hangs groups, darkening, captions, hands and buttons under it; FullScreen
 * is the base of both Group and Darkening. At run time a tutorial passes ScreenCentre of a widget
 * to PlaceAtScreenPoint to move its hand there, then starts Pulse.
 */
#include "game/story/TutorialOverlay.h"

#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/foundation/PopUpShell.h"
#include "game/foundation/ScreenCanvas.h"
#include "game/foundation/UiSprites.h"
#include "game/story/TutorialCaptionText.h"

namespace TutorialOverlay {

std::unique_ptr<engine::GameObject> Root(const std::string& name) {
    auto root = engine::GameObject::NewDetached(name);
    screen_canvas::Make(*root, "PopUp", kSortingOrder);
    return root;
}

engine::RectTransform& FullScreen(const std::string& name, engine::Transform& parent) {
    engine::GameObject& g = engine::GameObject::Create(name, &parent);
    auto& rect = g.AddComponent<engine::RectTransform>();
    // Anchors on the parent's opposite corners with no extra size make the rect follow the
    // parent's size.
    rect.SetAnchors({0, 0}, {1, 1});
    rect.SetSizeDelta({0, 0});
    return rect;
}

engine::CanvasGroup& Group(const std::string& name, engine::Transform& parent) {
    engine::RectTransform& rect = FullScreen(name, parent);
    auto& group = rect.GetGameObject().AddComponent<engine::CanvasGroup>();
    // Alpha 0 and inactive is the state ShowHighlight fades up from.
    group.SetAlpha(0);
    rect.GetGameObject().SetActive(false);
    return group;
}

engine::UiImage& Darkening(const std::string& name, engine::Transform& parent, float alpha) {
    auto& image = FullScreen(name, parent).GetGameObject().AddComponent<engine::UiImage>();
    image.SetColor(engine::Color(0, 0, 0, alpha));
    return image;
}

engine::Text& Caption(engine::Transform& parent, engine::Vector2 position, std::string key) {
    engine::UiImage& panel = PopUpShell::Image("Caption", parent, UiSprites::Panel, position, {900, 230});
    panel.SetRaycastTarget(false);
    // The label leaves 40 units free at each side of the panel, (900 - 820) / 2, and 20 above and
    // below.
    engine::Text& label = PopUpShell::Label("txtDescription", panel.GetTransform(), "", {0, 0}, {820, 190},
                                            56, engine::Color{0.35f, 0.19f, 0.09f});
    label.SetOutlineWidth(0);
    label.SetWordWrapping(true);
    // A long translation shrinks from 56 down to 32 to fit the label.
    label.SetAutoSizing(true, 32, 56);
    // Without a key no TutorialCaptionText is added, so a locale change cannot overwrite what the
    // tutorial wrote.
    if (!key.empty()) {
        auto& caption = label.GetGameObject().AddComponent<TutorialCaptionText>();
        caption.text = label;
        caption.key = std::move(key);
    }
    return label;
}

engine::RectTransform& Hand(engine::Transform& parent, engine::Vector2 position) {
    engine::UiImage& hand = PopUpShell::Image("Hand", parent, UiSprites::Hand, position, {170, 170});
    hand.SetRaycastTarget(false);
    auto& canvas = hand.GetGameObject().AddComponent<engine::Canvas>();
    canvas.SetOverrideSorting(true);
    canvas.SetSortingLayerName("Vfx");
    canvas.SetSortingOrder(11);
    return *hand.GetGameObject().GetComponent<engine::RectTransform>();
}

engine::Button& ContinueButton(engine::Transform& parent, engine::Vector2 position) {
    engine::Button& button =
        PopUpShell::PillButton("btnContinue", parent, UiSprites::ButtonGreen, "", position, {420, 150});
    // The button is made with an empty label; this component fills it in the current language.
    if (auto* label = button.GetGameObject().GetComponentInChildren<engine::Text>()) {
        auto& caption = label->GetGameObject().AddComponent<TutorialCaptionText>();
        caption.text = *label;
        caption.key = "continue";
    }
    return button;
}

void Pulse(engine::Transform& t) {
    // Ends an earlier pulse, so that repeated calls do not run two scale loops on one object.
    engine::Tweens::Kill(t);
    engine::Tweens::Scale(t, 0.88f, 0.45f).SetLoops(-1, engine::LoopType::Yoyo);
}

void PlaceAtScreenPoint(engine::RectTransform& rect, engine::Vector2 screen) {
    engine::RectTransform* parent = rect.GetParentRect();
    if (!parent) return;
    // Scales the point from the parent's world span to its own units. With corners (0, 0) and
    // (1440, 2560) and a size of 1080x1920, the point (720, 640) becomes (540, 480).
    const auto c = parent->GetWorldCorners();
    const engine::Vector2 size = parent->GetSize();
    const float spanX = c[2].x - c[0].x;
    const float spanY = c[2].y - c[0].y;
    // A parent without extent would divide by zero; the rect then stays where it is.
    if (spanX == 0 || spanY == 0) return;
    // The result is measured from corner 0, so the rect must be anchored to the parent's lower
    // left.
    rect.SetAnchors({0, 0}, {0, 0});
    rect.SetAnchoredPosition({(screen.x - c[0].x) / spanX * size.x, (screen.y - c[0].y) / spanY * size.y});
}

engine::Vector2 ScreenCentre(const engine::RectTransform& rect) {
    const auto c = rect.GetWorldCorners();
    return {(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f};
}

}  // namespace TutorialOverlay
