/*
 * Puts the header bar together in code and hands its parts to a HeaderUIManager. Build creates the
 * bar and the manager, then the avatar, coin and lives builders add their widgets and store
 * references to them in the manager. The order in which children are added matters, because the
 * icon pulse and the coin flight find their images by child index 1. The shop and profile buttons
 * read their static hooks when clicked, so those hooks may be set after the bar is built.
 */
#include "game/economy/HeaderBar.h"

#include <string>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/economy/CoinText.h"
#include "game/economy/FlyCoin.h"
#include "game/economy/HeaderUIManager.h"
#include "game/economy/LifePack.h"
#include "game/foundation/ScreenCanvas.h"
#include "game/foundation/UiManager.h"
#include "platform/ui/OverlayKit.h"

using engine::Color;
using engine::Vector2;
using platform::OverlayKit;

namespace {

const Color kPill{0.33f, 0.20f, 0.52f, 0.92f};
const Color kInk{0.25f, 0.12f, 0.40f};
const Color kGold{1.0f, 0.78f, 0.22f};
const Color kGoldLight{1.0f, 0.90f, 0.55f};
const Color kHeart{0.98f, 0.30f, 0.40f};
const Color kGreen{0.40f, 0.82f, 0.32f};
// Positions given with this count from the parent's centre: x -122 in a pill 300 wide lies near
// its left end.
const Vector2 kMid{0.5f, 0.5f};

platform::LabelStyle Style(float size, Color color = Color::White()) {
    return {.fontSize = size, .color = color, .outline = kInk, .outlineWidth = 0.22f};
}

// Half the size as corner radius turns the square into a circle, 50 for a size of 100. Raycasts
// are off so that a decorative disc does not take a tap meant for the button under it.
engine::RectTransform& Disc(const std::string& name, engine::Transform& parent, Vector2 position, float size,
                            Color color) {
    engine::RectTransform& rect = OverlayKit::Rect(name, parent, kMid, position, {size, size});
    OverlayKit::Rounded(rect, static_cast<int>(size * 0.5f), color).SetRaycastTarget(false);
    return rect;
}

// A gold coin: a disc with a lighter face.
engine::RectTransform& Coin(const std::string& name, engine::Transform& parent, Vector2 position,
                            float size) {
    engine::RectTransform& coin = Disc(name, parent, position, size, kGold);
    // A child of the coin, so it scales along with it; on a coin of 100 the face is 68 across.
    Disc("Face", coin.GetTransform(), {0, 0}, size * 0.68f, kGoldLight);
    return coin;
}

engine::Text& Label(const std::string& name, engine::Transform& parent, Vector2 position, Vector2 size,
                    std::string text, const platform::LabelStyle& style) {
    return OverlayKit::Label(OverlayKit::Rect(name, parent, kMid, position, size), std::move(text), style);
}

// The corner radius of 44 is half the height of 88, which makes the ends fully round.
engine::RectTransform& Pill(const std::string& name, engine::Transform& parent, Vector2 position) {
    engine::RectTransform& pack = OverlayKit::Rect(name, parent, {0, 1}, position, {300, 88});
    // Added first and so child 0, which leaves index 1 to the next child; in the coin pack that
    // must be the icon.
    engine::RectTransform& bg = OverlayKit::Stretch("Bg", pack.GetTransform());
    OverlayKit::Rounded(bg, 44, kPill).SetRaycastTarget(false);
    return pack;
}

void BuildCoinPack(HeaderUIManager& header, engine::Transform& root) {
    engine::RectTransform& pack = Pill("CoinPack", root, {210, -32});
    engine::Transform& t = pack.GetTransform();
    Coin("IconCoin", t, {-122, 0}, 100);  // child 1: the icon the flight lands on
    engine::Text& count = Label("txtCoin", t, {10, 2}, {190, 80}, "0", Style(52));
    count.GetGameObject().AddComponent<CoinText>().text = count;
    engine::RectTransform& add = Disc("BtnAdd", t, {128, 0}, 64, kGreen);
    Label("Plus", add.GetTransform(), {0, 3}, {64, 64}, "+", Style(56));
    // Disc switched raycasts off for this image, and the button needs them to receive a tap.
    add.GetGameObject().GetComponent<engine::UiImage>()->SetRaycastTarget(true);  // the shop's way in
    (void)add.GetGameObject().AddComponent<engine::Button>().OnClick().Add([] {
        if (HeaderUIManager::openShop) HeaderUIManager::openShop();
    });
    header.coinPack = t;

    // The coin flight sits on the coin icon; its coins fly in front of everything.
    engine::RectTransform& fly = OverlayKit::Rect("FlyCoin", t, kMid, {-122, 0}, {100, 100});
    auto& flyCoin = fly.GetGameObject().AddComponent<FlyCoin>();
    // The flying coins and the "+N" draw above popups, on canvases of their own.
    engine::RectTransform& layer = OverlayKit::Stretch("FlyCoinLayer", root);
    // The layer hangs on the bar's root and not on the coin pill, so the flying coins are sorted
    // apart from the pill, whose own canvas is raised and restored by the highlights.
    auto& layerCanvas = layer.GetGameObject().AddComponent<engine::Canvas>();
    layerCanvas.SetOverrideSorting(true);
    layerCanvas.SetSortingLayerName("Vfx");
    // The count also steers other code: FlyToTarget hides the source coin when index 7 leaves, and
    // IconCoinAnim makes one beat fewer than there are coins, here 7.
    for (int i = 0; i < 8; ++i) {
        // The resting place does not affect a flight, since SetStartPosition moves the coins to
        // the source first.
        engine::RectTransform& c =
            OverlayKit::Rect("Coin" + std::to_string(i), layer.GetTransform(), {0, 1}, {248, -36}, {80, 80});
        // Must come before the sprite to hold index 0. The spread swells and fades the child at
        // index 1, so the glow keeps its size and alpha.
        Disc("Glow", c.GetTransform(), {0, 0}, 96, Color{1, 0.95f, 0.6f, 0.35f});
        Coin("Sprite", c.GetTransform(), {0, 0}, 80);  // child 1: the sprite that swells
        c.GetGameObject().SetActive(false);
        flyCoin.coinsTF.push_back(c.GetTransform());
    }
    engine::Text& value =
        Label("txtValueAdd", fly.GetTransform(), {0, 0}, {260, 90}, "+0", Style(60, kGoldLight));
    // Gets no sorting layer here; FlyCoin::Start finds this canvas through txtValueAdd and sets
    // it.
    auto& valueCanvas = value.GetGameObject().AddComponent<engine::Canvas>();
    valueCanvas.SetOverrideSorting(true);
    value.GetGameObject().SetActive(false);
    flyCoin.txtValueAdd = value;
    // IconCoinAnim takes its number of beats from this reference; without it the icon is just
    // settled at its size.
    header.flyCoin = flyCoin;
}

void BuildLifePack(HeaderUIManager& header, engine::Transform& root) {
    engine::RectTransform& pack = Pill("LifePack", root, {580, -32});
    // Wired while inactive, so the widget first shows itself with every part in place.
    pack.GetGameObject().SetActive(false);
    engine::Transform& t = pack.GetTransform();
    engine::RectTransform& heart = Disc("IconHeart", t, {-122, 0}, 100, kHeart);
    auto& lives = pack.GetGameObject().AddComponent<LifePack>();
    // Parented to the heart, as is the infinity sign, so both move and scale with it; the time and
    // "Full" labels share one spot on the pill itself.
    lives.txtLife = Label("txtLife", heart.GetTransform(), {0, 2}, {100, 90}, "5", Style(56));
    engine::Text& infinity = Label("Infinity", heart.GetTransform(), {0, 4}, {100, 90}, "\u221E", Style(70));
    infinity.GetGameObject().SetActive(false);
    lives.infinity = infinity.GetGameObject();
    lives.txtLifeTime = Label("txtLifeTime", t, {34, 2}, {220, 80}, "", Style(44));
    engine::Text& full = Label("textFull", t, {34, 2}, {220, 80}, "Full", Style(48));
    lives.textFull = full.GetGameObject();
    engine::Text& minus = Label("txtDecreased", t, {-138.6f, -5}, {100, 80}, "-1", Style(52, kHeart));
    minus.GetGameObject().SetActive(false);
    lives.txtDecreased = minus;
    auto& button = pack.GetGameObject().AddComponent<engine::Button>();
    // The click handler holds a Ref and not the plain reference, so a click after the manager is
    // gone does nothing.
    engine::Ref<HeaderUIManager> owner(header);
    (void)button.OnClick().Add([owner] {
        if (owner) owner->ShowLivePocketClick();
    });
    header.lifePack = t;
    pack.GetGameObject().SetActive(true);
}

void BuildAvatarAndSettings(HeaderUIManager& header, engine::Transform& root) {
    engine::RectTransform& avatar = OverlayKit::Rect("Avatar", root, {0, 1}, {24, -20}, {112, 112});
    OverlayKit::Rounded(avatar, 56, Color::White());  // takes the tap that opens the profile
    // A face 96 across on a disc of 112 leaves a white ring 8 wide around the picture.
    engine::RectTransform& face =
        Disc("imgAvatar", avatar.GetTransform(), {0, 0}, 96, Color{0.55f, 0.78f, 1.0f});
    // ShowAvatar puts the player's picture on this image; the plain blue disc remains when there
    // is none.
    header.imgAvatar = face.GetGameObject().GetComponent<engine::UiImage>();
    (void)avatar.GetGameObject().AddComponent<engine::Button>().OnClick().Add([] {
        if (HeaderUIManager::openProfile) HeaderUIManager::openProfile();
    });

    engine::RectTransform& settings = OverlayKit::Rect("BtnSetting", root, {1, 1}, {-24, -24}, {104, 104});
    auto& image = OverlayKit::Rounded(settings, 30, kPill);
    // Three bars 12 high at steps of 24 leave gaps of 12. They take no raycasts, so a tap on a bar
    // reaches the button behind it.
    for (float y : {-24.0f, 0.0f, 24.0f})
        OverlayKit::Rounded(OverlayKit::Rect("Bar", settings.GetTransform(), kMid, {0, y}, {56, 12}), 6,
                            Color::White())
            .SetRaycastTarget(false);
    auto& button = settings.GetGameObject().AddComponent<engine::Button>();
    button.SetTargetGraphic(&image);
    (void)button.OnClick().Add([] {
        // Looked up at the click, so the bar can be built before a UiManager exists; without one
        // the tap does nothing.
        if (UiManager* ui = UiManager::instance.Get()) ui->LoadSetting().Forget();
    });
}

}  // namespace

HeaderUIManager& HeaderBar::Build(engine::Transform& canvas) {
    engine::RectTransform& bar = OverlayKit::Rect("Header", canvas, {0.5f, 1}, {0, -24}, {1080, 150});
    engine::GameObject& g = bar.GetGameObject();
    auto& group = g.AddComponent<engine::CanvasGroup>();
    // Added before the builders run, because they write their widgets into its fields.
    auto& header = g.AddComponent<HeaderUIManager>();
    header.main = group;
    engine::Transform& root = bar.GetTransform();
    BuildAvatarAndSettings(header, root);
    BuildCoinPack(header, root);
    BuildLifePack(header, root);
    return header;
}

// Adds just the canvas; the bar is the same as from Build, which takes any parent transform.
HeaderUIManager& HeaderBar::BuildOnOwnCanvas() {
    engine::GameObject& canvasObject = engine::GameObject::Create("HeaderCanvas");
    screen_canvas::Make(canvasObject, "UI", 5);
    return Build(canvasObject.GetTransform());
}
