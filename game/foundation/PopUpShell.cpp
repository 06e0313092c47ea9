/*
 * Builds a popup template as a detached object tree and returns it with pointers to the parts a
 * builder goes on to fill or bind. Build makes the root first, then the backdrop and the body
 * under it, then the title ribbon and close button under the body, handing the backdrop image and
 * body to the animation on the way. Image, Label and PillButton all create their object through
 * Rect, so placement works alike for each. The raw pointers stay good only while the tree owned by
 * root lives.
 */
#include "game/foundation/PopUpShell.h"

#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/foundation/JumpInOutCustom.h"
#include "game/foundation/KqButton.h"
#include "game/foundation/PopUpAnimation.h"
#include "game/foundation/ScreenCanvas.h"

using engine::Vector2;

namespace {

const engine::Color kInk{0.35f, 0.19f, 0.09f};  // the brown of the panel's rim

// The press parts shared by the close button and the pills. The backdrop gets a plain Button
// instead, so it has neither of the other two components.
void MakeButton(engine::GameObject& g) {
    g.AddComponent<engine::Button>();
    g.AddComponent<JumpInOutCustom>();
    g.AddComponent<KqButton>();
}

}  // namespace

std::unique_ptr<engine::GameObject> PopUpShell::Root(const std::string& name, bool takesPointer) {
    std::unique_ptr<engine::GameObject> root = engine::GameObject::NewDetached(name);
    screen_canvas::Make(*root, "PopUp", 0, takesPointer);
    return root;
}

PopUpShell PopUpShell::Build(const std::string& name, const std::string& titleText, Vector2 bodySize) {
    PopUpShell shell;
    shell.root = Root(name, true);
    engine::GameObject& root = *shell.root;
    shell.animation = &root.AddComponent<PopUpAnimation>();
    shell.animation->isLoadByAddressable = true;

    engine::GameObject& back = engine::GameObject::Create("Background", &root.GetTransform());
    auto& backRect = back.AddComponent<engine::RectTransform>();
    // Anchors at the parent's opposite corners with a zero size delta make the backdrop cover the
    // whole root, whatever the screen's proportions.
    backRect.SetAnchors({0, 0}, {1, 1});
    backRect.SetSizeDelta({0, 0});
    auto& backImage = back.AddComponent<engine::UiImage>();
    // Fully transparent to begin with, since the show fades the dimming in from here.
    backImage.SetColor(engine::Color(0, 0, 0, 0));
    shell.backdrop = &back.AddComponent<engine::Button>();
    shell.animation->background = backImage;

    engine::RectTransform& body = Rect("Main", root.GetTransform(), {0, 0}, bodySize);
    UiSprites::Apply(body.GetGameObject().AddComponent<engine::UiImage>(), UiSprites::Panel);
    shell.body = &body;
    shell.animation->puMain = body.GetGameObject();

    // The ribbon straddles the panel's top edge: for a 900x1200 body its centre is at y 590 and it
    // is 774 wide and 150 high, so it rises to 665, which is 65 above the edge at 600.
    engine::UiImage& ribbon = Image("Title", body.GetTransform(), UiSprites::Ribbon, {0, bodySize.y / 2 - 10},
                                    {bodySize.x * 0.86f, 150});
    shell.title = &Label("TxtTitle", ribbon.GetTransform(), titleText, {0, 12}, {bodySize.x * 0.6f, 90}, 64);

    // Overhangs the top right corner: for a 900x1200 body the centre is at (420, 580), so the
    // button reaches 32 past the right edge and 42 past the top.
    engine::UiImage& close = Image("BtnClose", body.GetTransform(), UiSprites::Close,
                                   {bodySize.x / 2 - 30, bodySize.y / 2 - 20}, {124, 124});
    MakeButton(close.GetGameObject());
    shell.close = close.GetGameObject().GetComponent<engine::Button>();
    return shell;
}

engine::RectTransform& PopUpShell::TopRect(const std::string& name, engine::Transform& parent, float x,
                                           float top, Vector2 size) {
    engine::RectTransform& rect = Rect(name, parent, {x, -top}, size);
    // With anchors and pivot all at the top centre, the anchored position runs from the parent's
    // top edge to this one's. A top of 120 is stored as y -120 because y grows upwards.
    rect.SetAnchorMin({0.5f, 1});
    rect.SetAnchorMax({0.5f, 1});
    rect.SetPivot({0.5f, 1});
    return rect;
}

engine::RectTransform& PopUpShell::Rect(const std::string& name, engine::Transform& parent, Vector2 position,
                                        Vector2 size) {
    engine::GameObject& g = engine::GameObject::Create(name, &parent);
    auto& rect = g.AddComponent<engine::RectTransform>();
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(position);
    return rect;
}

engine::UiImage& PopUpShell::Image(const std::string& name, engine::Transform& parent, const UiSprite& sprite,
                                   Vector2 position, Vector2 size) {
    auto& image = Rect(name, parent, position, size).GetGameObject().AddComponent<engine::UiImage>();
    UiSprites::Apply(image, sprite);
    return image;
}

engine::Text& PopUpShell::Label(const std::string& name, engine::Transform& parent, std::string text,
                                Vector2 position, Vector2 size, float fontSize, engine::Color color) {
    auto& label = Rect(name, parent, position, size).GetGameObject().AddComponent<engine::Text>();
    label.SetText(std::move(text));
    label.SetFontSize(fontSize);
    label.SetColor(color);
    label.SetAlignment(engine::TextAlignH::Center, engine::TextAlignV::Middle);
    label.SetWordWrapping(false);
    // The text takes no pointer hits, so a label lying over a button leaves the press to the
    // button's own image.
    label.SetRaycastTarget(false);
    label.SetOutlineColor(kInk);
    label.SetOutlineWidth(0.25f);
    return label;
}

engine::Button& PopUpShell::PillButton(const std::string& name, engine::Transform& parent,
                                       const UiSprite& sprite, std::string text, Vector2 position,
                                       Vector2 size) {
    engine::UiImage& pill = Image(name, parent, sprite, position, size);
    // The label is inset and its font follows the pill's height: a 400x150 pill gets a 360x120
    // text box and a font size of 63.
    Label("Text", pill.GetTransform(), std::move(text), {0, 4}, {size.x - 40, size.y - 30}, size.y * 0.42f);
    MakeButton(pill.GetGameObject());
    return *pill.GetGameObject().GetComponent<engine::Button>();
}
