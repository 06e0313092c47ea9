/*
 * Builds overlay UI from code in layers: RootCanvas makes the persistent root, Rect and Stretch
 * add child rectangles, and Fill, Rounded and Label put a graphic on a rectangle that already
 * exists. PillButton combines these into a finished button. Creation order matters because later
 * siblings are drawn over earlier ones, which ShadowBehind and the button's lip rely on. Nothing
 * built is remembered here; callers get references to adjust or subscribe to.
 */
#include "platform/ui/OverlayKit.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "platform/ui/PressScale.h"
#include "platform/ui/RoundedSprites.h"

namespace platform {

using engine::Color;
using engine::Vector2;

engine::GameObject& OverlayKit::RootCanvas(const std::string& name, int sortingOrder,
                                           engine::CanvasScaleMode mode) {
    engine::GameObject& root = engine::GameObject::Create(name);
    root.AddComponent<engine::RectTransform>();
    auto& scaler = root.AddComponent<engine::CanvasScaler>();
    scaler.SetUiScaleMode(mode);
    scaler.SetReferenceResolution({1080, 1920});
    scaler.SetMatchWidthOrHeight(0.5f);
    auto& canvas = root.AddComponent<engine::Canvas>();
    canvas.SetRenderMode(engine::RenderMode::ScreenSpaceOverlay);
    canvas.SetSortingLayerName(sortingLayer);
    canvas.SetSortingOrder(sortingOrder);
    root.AddComponent<engine::GraphicRaycaster>();
    engine::DontDestroyOnLoad(root);
    return root;
}

void OverlayKit::EnsureEventSystem() {
    if (engine::EventSystem::Current()) return;
    engine::GameObject& g = engine::GameObject::Create("ServiceOverlayEvents");
    g.AddComponent<engine::EventSystem>();
    engine::DontDestroyOnLoad(g);
}

engine::RectTransform& OverlayKit::Rect(const std::string& name, engine::Transform& parent, Vector2 anchor,
                                        Vector2 position, Vector2 size) {
    engine::GameObject& g = engine::GameObject::Create(name, &parent);
    auto& rt = g.AddComponent<engine::RectTransform>();
    rt.SetAnchors(anchor, anchor);
    // Pivot and anchor coincide, so position is measured between matching points: with anchor
    // {0.5, 1} and position {0, -8} the top edge sits 8 units below the parent's top.
    rt.SetPivot(anchor);
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition(position);
    return rt;
}

engine::RectTransform& OverlayKit::Stretch(const std::string& name, engine::Transform& parent, float inset) {
    engine::GameObject& g = engine::GameObject::Create(name, &parent);
    auto& rt = g.AddComponent<engine::RectTransform>();
    rt.SetAnchors({0, 0}, {1, 1});
    // With the anchors on the parent's corners the size delta is added to the parent's size: an
    // inset of 10 gives -20, so a parent 200 wide holds a child 180 wide.
    rt.SetSizeDelta({-2 * inset, -2 * inset});
    rt.SetAnchoredPosition({0, 0});
    return rt;
}

engine::UiImage& OverlayKit::Fill(engine::RectTransform& rect, Color color) {
    auto& image = rect.GetGameObject().AddComponent<engine::UiImage>();
    image.SetColor(color);
    return image;
}

engine::UiImage& OverlayKit::Rounded(engine::RectTransform& rect, int radius, Color color) {
    auto& image = Fill(rect, color);
    const SlicedSprite s = RoundedSprites::Panel(radius);
    image.SetSprite(s.sprite);
    image.SetType(engine::ImageType::Sliced);
    image.SetBorder({s.border, s.border, s.border, s.border});
    return image;
}

// Copies rect's anchors, pivot, size and position as they are now, so call it once rect has its
// final layout; later changes don't carry over.
engine::UiImage& OverlayKit::ShadowBehind(engine::RectTransform& rect, int radius, int blur, float drop,
                                          Color color) {
    engine::Transform* parent = rect.GetTransform().GetParent();
    engine::GameObject& g = engine::GameObject::Create(rect.GetGameObject().GetName() + "Shadow", parent);
    auto& rt = g.AddComponent<engine::RectTransform>();
    rt.SetAnchors(rect.GetAnchorMin(), rect.GetAnchorMax());
    rt.SetPivot(rect.GetPivot());
    const float grow = static_cast<float>(blur);
    rt.SetSizeDelta(rect.GetSizeDelta() + Vector2{2 * grow, 2 * grow});
    // The pivot sits on the grown rectangle; shift so the shape stays centred on the panel's.
    const Vector2 pivotShift{(rect.GetPivot().x - 0.5f) * 2 * grow, (rect.GetPivot().y - 0.5f) * 2 * grow};
    // With blur 20 and a top pivot (y = 1) the rectangle grows by 40, all of it downwards; the
    // shift of 0.5 * 40 = 20 upwards leaves 20 above and below. drop then lowers it, as y points
    // up.
    rt.SetAnchoredPosition(rect.GetAnchoredPosition() + pivotShift + Vector2{0, -drop});
    // Taking rect's index pushes rect one place later, so the shadow is drawn first.
    g.GetTransform().SetSiblingIndex(rect.GetTransform().GetSiblingIndex());

    auto& image = g.AddComponent<engine::UiImage>();
    const SlicedSprite s = RoundedSprites::Shadow(radius, blur);
    image.SetSprite(s.sprite);
    image.SetType(engine::ImageType::Sliced);
    image.SetBorder({s.border, s.border, s.border, s.border});
    image.SetColor(color);
    image.SetRaycastTarget(false);
    return image;
}

engine::Text& OverlayKit::Label(engine::RectTransform& rect, std::string text, const LabelStyle& style) {
    auto& label = rect.GetGameObject().AddComponent<engine::Text>();
    label.SetText(std::move(text));
    label.SetFontSize(style.fontSize);
    label.SetColor(style.color);
    label.SetAlignment(engine::TextAlignH::Center, engine::TextAlignV::Middle);
    label.SetWordWrapping(style.wrap);
    // Placement names and product ids are the game's data, not markup.
    label.SetRichText(false);
    if (style.outlineWidth > 0) {
        label.SetOutlineColor(style.outline);
        label.SetOutlineWidth(style.outlineWidth);
    }
    // The text lies over its button and would otherwise take the press.
    label.SetRaycastTarget(false);
    return label;
}

engine::Button& OverlayKit::PillButton(const std::string& name, engine::Transform& parent, Vector2 anchor,
                                       Vector2 position, Vector2 size, Color color, std::string label,
                                       const LabelStyle& style) {
    // Half the height makes the ends semicircles: a pill 120 high gets radius 60.
    const int radius = static_cast<int>(size.y * 0.5f);
    // The lip is a sibling created before the pill, so it is drawn underneath, and it stays still
    // while PressScale shrinks the pill.
    const float lipDepth = 10;
    // The lip: the same pill in a darker shade peeking out underneath, so the button stands up.
    engine::RectTransform& lip = Rect(name + "Lip", parent, anchor, position + Vector2{0, -lipDepth}, size);
    auto& lipImage = Rounded(lip, radius, Color{color.r * 0.72f, color.g * 0.72f, color.b * 0.72f, color.a});
    lipImage.SetRaycastTarget(false);

    engine::RectTransform& pill = Rect(name, parent, anchor, position, size);
    auto& image = Rounded(pill, radius, color);
    // A soft highlight across the top half reads as a glossy toy button.
    engine::RectTransform& gloss =
        Rect("Gloss", pill.GetTransform(), {0.5f, 1}, {0, -8}, {size.x - size.y * 0.6f, size.y * 0.38f});
    // For a 400 by 100 pill the gloss is 340 by 38 with radius 19, half its own height, and ends
    // 46 units down, inside the top half.
    auto& glossImage = Rounded(gloss, static_cast<int>(size.y * 0.19f), Color{1, 1, 1, 0.22f});
    glossImage.SetRaycastTarget(false);

    auto& button = pill.GetGameObject().AddComponent<engine::Button>();
    button.SetTargetGraphic(&image);
    engine::ColorBlock colors;
    colors.pressedColor = Color{0.85f, 0.85f, 0.85f, 1};
    button.SetColors(colors);
    pill.GetGameObject().AddComponent<PressScale>();

    engine::RectTransform& text = Stretch("Label", pill.GetTransform(), size.y * 0.12f);
    // Long labels shrink to fit, down to 60 percent: a size of 44 may fall to 26.4.
    Label(text, std::move(label), style).SetAutoSizing(true, style.fontSize * 0.6f, style.fontSize);
    return button;
}

}  // namespace platform
