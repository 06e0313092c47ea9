// The intro conversation's canvas template: letterbox bars, the dialog box with the speaker's picture,
// name and line, Continue, the quick-show area over the line, and Skip. Laid out in the 1080x1920
// reference; the dialog rests off screen to the left until it slides in.
#include <memory>

#include "engine/assets/AssetSystem.h"
#include "engine/math/Color.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/chapter/ChapterTransitionController.h"
#include "game/foundation/LocalizedText.h"
#include "game/foundation/PopUpShell.h"
#include "game/foundation/ScreenCanvas.h"
#include "game/foundation/UiSprites.h"

namespace {

using engine::Color;
using engine::Vector2;

// Above the tutorial overlays (50), whose first-game lift would otherwise take Continue's taps.
constexpr int kSortingOrder = 55;
// The speaker's name and the spoken line share this colour, so both keep the same contrast against
// the panel.
const Color kInk{0.35f, 0.19f, 0.09f};

// A letterbox bar starts flat and is opened later by changing only its height. The anchors stretch
// it across the parent, so a size delta of 0 in x means full width. The pivot sits on the same
// edge as the anchors, so the bar grows inwards: with anchorY 1 a height of 150 covers the top 150
// units, with 0 the bottom 150.
engine::RectTransform& Bar(const char* name, engine::Transform& parent, float anchorY) {
    engine::GameObject& g = engine::GameObject::Create(name, &parent);
    auto& rect = g.AddComponent<engine::RectTransform>();
    rect.SetAnchors({0, anchorY}, {1, anchorY});
    rect.SetPivot({0.5f, anchorY});
    rect.SetSizeDelta({0, 0});
    g.AddComponent<engine::UiImage>().SetColor(Color{0.05f, 0.04f, 0.08f});
    return rect;
}

engine::Button& Pill(const char* name, engine::Transform& parent, const UiSprite& sprite, const char* key,
                     Vector2 position, Vector2 size) {
    engine::Button& button = PopUpShell::PillButton(name, parent, sprite, "", position, size);
    // The pill is made with an empty text because the label's wording comes from the LocalizedText
    // key.
    if (auto* label = button.GetGameObject().GetComponentInChildren<engine::Text>())
        label->GetGameObject().AddComponent<LocalizedText>().key = key;
    // Pills start hidden; the controller turns each one on when its moment in the conversation
    // comes.
    button.GetGameObject().SetActive(false);
    return button;
}

// Builds the whole tree detached and hands its ownership to the caller. The controller is added
// early, but its references are filled in at the end, once the objects they point to exist.
std::unique_ptr<engine::GameObject> Build() {
    auto root = engine::GameObject::NewDetached("ChapterTransition_Canvas");
    screen_canvas::Make(*root, "PopUp", kSortingOrder);
    auto& c = root->AddComponent<ChapterTransitionController>();
    engine::Transform& t = root->GetTransform();

    // The home page under the conversation takes no taps.
    engine::GameObject& shield = engine::GameObject::Create("shield", &t);
    auto& shieldRect = shield.AddComponent<engine::RectTransform>();
    shieldRect.SetAnchors({0, 0}, {1, 1});
    shieldRect.SetSizeDelta({0, 0});
    // Fully transparent, yet still a tap target: unlike the picture and the dialogue text, its
    // raycast target is not switched off.
    shield.AddComponent<engine::UiImage>().SetColor(Color::Clear());

    c.mask_top = Bar("mask_top", t, 1);
    c.mask_bot = Bar("mask_bot", t, 0);

    engine::RectTransform& dialog = PopUpShell::Rect("dialog", t, {0, 0}, {1000, 560});
    dialog.SetAnchors({0.5f, 0}, {0.5f, 0});
    dialog.SetPivot({0.5f, 0});
    // At a width of 1000 centred on -1000 the dialog spans -1500 to -500, while the left edge of
    // the 1080 layout lies at -540. Nothing shows in the strip between, because the chat box has
    // zero scale and the picture is inactive.
    dialog.SetAnchoredPosition({ChapterTransitionController::kDialogOutX, 190});
    engine::Transform& d = dialog.GetTransform();
    auto& picture = PopUpShell::Rect("imgCharacter", d, {-290, 420}, {300, 300})
                        .GetGameObject()
                        .AddComponent<engine::UiImage>();
    // ShowLine fades the picture in only when its alpha is exactly 0, so this value is what gives
    // the first speaker a fade; later pictures are swapped at full alpha.
    picture.SetAlpha(0);
    picture.SetRaycastTarget(false);
    picture.GetGameObject().SetActive(false);

    engine::RectTransform& chat = PopUpShell::Rect("chatBox", d, {0, -40}, {1000, 400});
    // ShowDialog scales this up to 1 once the dialog has nearly finished sliding in.
    chat.GetTransform().SetLocalScale({0, 0, 0});
    engine::Transform& box = chat.GetTransform();
    PopUpShell::Image("bg", box, UiSprites::Panel, {0, 0}, {1000, 400});
    engine::Text& name = PopUpShell::Label("txtCharacterName", box, "", {-250, 150}, {420, 80}, 50, kInk);
    name.SetAlignment(engine::TextAlignH::Left, engine::TextAlignV::Middle);
    engine::Text& line = PopUpShell::Label("txtDialogue", box, "", {0, 10}, {900, 200}, 44, kInk);
    line.SetWordWrapping(true);
    line.SetRichText(true);
    line.SetAlignment(engine::TextAlignH::Left, engine::TextAlignV::Top);
    // The text must not catch the taps meant for the quick-show area, which covers the same box.
    line.SetRaycastTarget(false);

    // As large as the chat box, so a tap anywhere on it finishes the typing. The clear image gives
    // the button a surface to hit, and it stays inactive until the dialog is open.
    engine::RectTransform& quick = PopUpShell::Rect("btnQuickShowMsg", box, {0, 0}, {1000, 400});
    quick.GetGameObject().AddComponent<engine::UiImage>().SetColor(Color::Clear());
    auto& quickShow = quick.GetGameObject().AddComponent<engine::Button>();
    quick.GetGameObject().SetActive(false);
    engine::Button& next =
        Pill("btnContinue", box, UiSprites::ButtonGreen, "continue", {270, -150}, {380, 130});
    engine::Button& skip = Pill("btnSkip", t, UiSprites::ButtonBlue, "skip", {0, 0}, {260, 110});
    auto& skipRect = *skip.GetGameObject().GetComponent<engine::RectTransform>();
    // Moves the anchor to the top right corner, so the position below is an inset from there: 170
    // to the left and 230 down.
    skipRect.SetAnchors({1, 1}, {1, 1});
    skipRect.SetAnchoredPosition({-170, -230});

    // The handlers hold a checked reference instead of a raw pointer, so a click that arrives
    // after the canvas is gone does nothing.
    engine::Ref<ChapterTransitionController> self(c);
    (void)quickShow.OnClick().Add([self] {
        if (self) self->QuickShowMsg();
    });
    (void)next.OnClick().Add([self] {
        if (self) self->ContinueClick();
    });
    (void)skip.OnClick().Add([self] {
        if (self) self->Skip();
    });
    c.dialog = dialog;
    c.chatBox = chat;
    c.imgCharacter = picture;
    c.txtCharacterName = name;
    c.txtDialogue = line;
    c.btnQuickShowMsg = quickShow;
    c.btnContinue = next;
    c.btnSkip = skip;
    return root;
}

}  // namespace

// Ties Build to the address the canvas is instantiated by. Without a current asset system nothing
// is registered, so this has to run after that system is up.
void ChapterTransitionController::RegisterPrefab() {
    if (engine::AssetSystem* assets = engine::AssetSystem::Current())
        assets->Catalog().RegisterPrefab(kAddress, &Build);
}
