/*
 * Builds a road map node in code and switches it between looks, either at once or with tweens.
 * Create makes a slot that stays in place and a content child that carries the visuals, and MoveTo
 * slides that child alone. Show sets the state of each part for a look, while the two Anim methods
 * start from what an earlier Show left and change just the parts that differ. The stored look ties
 * them together: it decides what the node becomes in the advance and which text a language change
 * writes again.
 */
#include "game/home/RoadMapNodeDisplay.h"

#include <utility>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiTweens.h"
#include "game/foundation/Configs.h"
#include "game/foundation/DestinationOfFlyObject.h"
#include "game/foundation/HudSprites.h"
#include "game/foundation/LanguageLoader.h"
#include "game/foundation/TGlobal.h"
#include "platform/ui/OverlayKit.h"

namespace {

using engine::Color;
using platform::OverlayKit;

const Color kCircle{0.58f, 0.44f, 0.84f};
const Color kPlay{0.40f, 0.80f, 0.55f};
const Color kPlayHard{0.93f, 0.33f, 0.30f};
const Color kGift{0.98f, 0.55f, 0.75f};
const Color kFire{1.0f, 0.55f, 0.15f};
const Color kInk{0.30f, 0.18f, 0.45f};
const Color kHardInk{146 / 255.0f, 14 / 255.0f, 15 / 255.0f};

// The number is the one players read, so callers pass index + 1: index 0 is labelled 1.
std::string LevelLabel(int number) {
    return TGlobal::GetLocalizedString("Zorv", "level", "") + " " + std::to_string(number);
}

// A corner radius of half the size turns the square into a disc. Disc and glyph both refuse
// raycasts, so a marker that overlaps the Play button doesn't take its taps.
engine::GameObject& Marker(const std::string& name, engine::Transform& parent, engine::Vector2 pos,
                           float size, Color color, const std::string& glyph) {
    engine::RectTransform& rect = OverlayKit::Rect(name, parent, {0.5f, 0.5f}, pos, {size, size});
    OverlayKit::Rounded(rect, static_cast<int>(size / 2), color).SetRaycastTarget(false);
    platform::LabelStyle style;
    style.fontSize = size * 0.6f;
    style.outline = kInk;
    style.outlineWidth = 0.2f;
    OverlayKit::Label(OverlayKit::Stretch("glyph", rect.GetTransform()), glyph, style)
        .SetRaycastTarget(false);
    return rect.GetGameObject();
}

// An unset marker is skipped, so a look can be applied to a node that lacks some of them.
void SetShown(engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

}  // namespace

RoadMapNodeDisplay& RoadMapNodeDisplay::Create(engine::Transform& road, const std::string& name, float x,
                                               std::function<void()> onPlay) {
    engine::RectTransform& slot = OverlayKit::Rect(name, road, {0.5f, 0.5f}, {x, 0}, {150, 150});
    auto& node = slot.GetGameObject().AddComponent<RoadMapNodeDisplay>();
    node.roadMapNodeRect = &slot;
    engine::RectTransform& content =
        OverlayKit::Rect("content", slot.GetTransform(), {0.5f, 0.5f}, {0, 0}, {150, 150});
    node.childTF = &content;
    // One group over the whole content lets a single alpha hide circle, markers and button
    // together. The button has a second group of its own, so it can fade while the circle stays.
    node.canvasGroup = &content.GetGameObject().AddComponent<engine::CanvasGroup>();
    engine::Transform& c = content.GetTransform();

    engine::RectTransform& circle = OverlayKit::Rect("circle", c, {0.5f, 0.5f}, {0, 0}, {96, 96});
    node.circle_img = &OverlayKit::Rounded(circle, 48, kCircle);
    node.circle_img->SetRaycastTarget(false);
    platform::LabelStyle style;
    style.fontSize = 50;
    style.outline = kInk;
    style.outlineWidth = 0.25f;
    node.txt_level = &OverlayKit::Label(OverlayKit::Stretch("txt_level", circle.GetTransform()), "", style);
    node.txt_level->SetRaycastTarget(false);

    engine::RectTransform& tick = OverlayKit::Rect("iconTick", c, {0.5f, 0.5f}, {34, -34}, {56, 56});
    auto& tickImage = tick.GetGameObject().AddComponent<engine::UiImage>();
    tickImage.SetSprite(HudSprites::Tick());
    tickImage.SetRaycastTarget(false);
    node.iconTick = &tick.GetGameObject();
    node.iconGift = &Marker("iconGift", c, {36, -36}, 54, kGift, "+");
    node.iconFireNormal = &Marker("iconFireNormal", c, {36, -36}, 54, kFire, "!");

    style.fontSize = 50;
    engine::RectTransform& holder = OverlayKit::Rect("playHolder", c, {0.5f, 0.5f}, {0, 0}, {250, 120});
    node.playHolder = &holder;
    node.playGroup = &holder.GetGameObject().AddComponent<engine::CanvasGroup>();
    // The node named node3 gets the plain name btnPlay; the others carry their node name as a
    // suffix, so node4 has btnPlay_node4.
    engine::Button& play =
        OverlayKit::PillButton(name == "node3" ? "btnPlay" : "btnPlay_" + name, holder.GetTransform(),
                               {0.5f, 0.5f}, {0, 0}, {250, 120}, kPlay, "", style);
    node.button = &play;
    play.GetGameObject().AddComponent<DestinationOfFlyObject>();  // rewards and unlocked boosters land here
    node.btn_play = play.GetGameObject().GetComponent<engine::UiImage>();
    (void)play.OnClick().Add(std::move(onPlay));
    node.txt_btn_play = play.GetGameObject().GetComponentInChildren<engine::Text>();
    node.iconHard = &Marker("iconHard", holder.GetTransform(), {0, 70}, 50, kPlayHard, "!");
    return node;
}

// The subscription lasts while the node is enabled. The handler captures this, so the handle is
// kept for OnDisable to remove it before the node can go away.
void RoadMapNodeDisplay::OnEnable() {
    if (LanguageLoader* l = LanguageLoader::Instance.Get())
        languageHandle = l->languageChanged.Add([this] { UpdateText(); });
}

void RoadMapNodeDisplay::OnDisable() {
    if (LanguageLoader* l = LanguageLoader::Instance.Get()) l->languageChanged.Remove(languageHandle);
}

void RoadMapNodeDisplay::SetPlayLabel(const std::string& text, float y) {
    txt_btn_play->GetGameObject().SetActive(true);
    txt_btn_play->SetText(text);
    if (auto* rect = txt_btn_play->GetGameObject().GetComponent<engine::RectTransform>())
        rect->SetAnchoredPosition({0, y});
}

void RoadMapNodeDisplay::Show(NodeLook newLook, int index) {
    look = newLook;
    shownIndex = index;
    const bool play = newLook == NodeLook::Play || newLook == NodeLook::PlayHard ||
                      newLook == NodeLook::PlayGift || newLook == NodeLook::ComingSoon;
    // ComingSoon counts as hidden here although it is drawn: there is no level behind it. The
    // alpha below therefore tests for Hidden alone.
    isHideNode = newLook == NodeLook::Hidden || newLook == NodeLook::ComingSoon;
    canvasGroup->SetAlpha(newLook == NodeLook::Hidden ? 0.0f : 1.0f);
    circle_img->SetAlpha(play ? 0.0f : 1.0f);
    playGroup->SetAlpha(play ? 1.0f : 0.0f);
    // Alpha alone would leave an invisible button at full size over the circle; zero scale leaves
    // it no area.
    playHolder->GetTransform().SetLocalScale(play ? engine::Vector3{1, 1, 1} : engine::Vector3{0, 0, 0});
    txt_level->GetGameObject().SetActive(!play);
    txt_level->SetText(std::to_string(index + 1));
    SetShown(iconTick, newLook == NodeLook::Finished);
    SetShown(iconFireNormal, newLook == NodeLook::Hard);
    SetShown(iconGift, newLook == NodeLook::Gift || newLook == NodeLook::PlayGift);
    SetShown(iconHard, newLook == NodeLook::PlayHard);
    txt_btn_play->GetGameObject().SetActive(play);
    btn_play->SetColor(newLook == NodeLook::PlayHard ? kPlayHard : kPlay);
    txt_btn_play->SetOutlineColor(newLook == NodeLook::PlayHard ? kHardInk : kInk);
    if (newLook == NodeLook::ComingSoon) {
        SetPlayLabel(TGlobal::GetLocalizedString("Zorv", "coming_soon", ""), 0);
        txt_btn_play->SetFontSize(38);
    } else if (play) {
        // Hard and gift labels sit 10 units higher than the plain Play label.
        SetPlayLabel(LevelLabel(index + 1), newLook == NodeLook::Play ? 0.0f : 10.0f);
    }
}

// The look changes at once, ahead of the tweens, so a language change during the animation no
// longer rewrites the Play label. The button is gone after 0.075 + 0.55 = 0.625 s, while the
// circle is back after 0.35 s.
void RoadMapNodeDisplay::ShowNormalNodeAnim(int index, bool isMarkComplete) {
    look = isMarkComplete ? NodeLook::Finished : NodeLook::Plain;
    shownIndex = index;
    engine::UiTweens::Fade(*circle_img, 1.0f, 0.35f);
    engine::UiTweens::Fade(*playGroup, 0.0f, 0.55f).SetDelay(0.075f);
    engine::Tweens::Scale(playHolder->GetTransform(), 0.0f, 0.55f).SetDelay(0.075f);
    SetShown(iconHard, false);
    txt_btn_play->GetGameObject().SetActive(false);
    txt_level->GetGameObject().SetActive(true);
    txt_level->SetText(std::to_string(index + 1));
    SetShown(iconGift, false);
    SetShown(iconFireNormal, false);
    if (isMarkComplete && iconTick) {
        iconTick->SetActive(true);
        engine::Transform& t = iconTick->GetTransform();
        // The tick grows from nothing once the circle is partly in: it starts at 0.2 s and is full
        // size at 0.45 s.
        t.SetLocalScale({0, 0, 0});
        engine::Tweens::Scale(t, 1.0f, 0.25f).SetDelay(0.2f);
    }
}

void RoadMapNodeDisplay::ShowPlayNodeAnim(int index, bool isHardLevel) {
    // This must be read before look is overwritten, since the old look tells whether the level has
    // a gift. A node flagged as hidden has no level to become, so it turns into ComingSoon.
    const NodeLook next = AdvancedPlayLook(isHideNode ? NodeLook::Hidden : look, isHardLevel);
    if (next == NodeLook::ComingSoon) {
        Show(next, index);
        engine::UiTweens::Fade(*canvasGroup, 1.0f, 0.1f);
        return;
    }
    look = next;
    shownIndex = index;
    engine::UiTweens::Fade(*circle_img, 0.0f, 0.2f);
    engine::UiTweens::Fade(*playGroup, 1.0f, 0.45f);
    engine::Transform& bt = playHolder->GetTransform();
    // Show left the holder at zero scale on a normal node. ScaleX moves x alone, so y and z have
    // to be 1 already or the button would stay flat and unseen.
    bt.SetLocalScale({0, 1, 1});
    engine::Tweens::ScaleX(bt, 1.0f, 0.5f);
    txt_level->GetGameObject().SetActive(false);
    SetShown(iconFireNormal, false);
    SetShown(iconTick, false);
    SetShown(iconHard, next == NodeLook::PlayHard);
    // The gift marker is cleared for a hard level and otherwise left as it was, which is how a
    // Gift node keeps its gift as PlayGift.
    if (next == NodeLook::PlayHard) SetShown(iconGift, false);
    btn_play->SetColor(next == NodeLook::PlayHard ? kPlayHard : kPlay);
    txt_btn_play->SetOutlineColor(next == NodeLook::PlayHard ? kHardInk : kInk);
    SetPlayLabel(LevelLabel(index + 1), next == NodeLook::Play ? 0.0f : 10.0f);
}

// The target is a world x, so it can be the position of another slot. The task ends when the tween
// does, which lets a caller wait for the slide.
engine::Task<void> RoadMapNodeDisplay::MoveTo(float worldX) {
    co_await engine::Tweens::MoveX(childTF->GetTransform(), worldX, 0.5f).AwaitCompletion();
}

void RoadMapNodeDisplay::UpdateText() {
    // Create adds this component before it makes the button, so the label can still be unset when
    // a call comes in.
    if (!txt_btn_play) return;
    if (look == NodeLook::ComingSoon)
        txt_btn_play->SetText(TGlobal::GetLocalizedString("Zorv", "coming_soon", ""));
    else if (look == NodeLook::Play || look == NodeLook::PlayHard || look == NodeLook::PlayGift)
        txt_btn_play->SetText(LevelLabel(Configs::LevelIndex + 1));
}
