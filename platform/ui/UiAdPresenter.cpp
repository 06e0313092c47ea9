/*
 * Shows a simulated advert and a banner strip as two separate canvases, each built the first time
 * it is needed and afterwards only switched on and off. The caller presents each item again every
 * frame, and a hook in the Update phase hides whatever was not presented since the previous one. A
 * tap on the close button is only remembered, then handed to the overlay at the next
 * PresentOverlay. Texts, colours and banner sizes are written only when they differ from what was
 * last shown, so the remembered values must be reset whenever a canvas is built or shown anew.
 */
#include "platform/ui/UiAdPresenter.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/render/Screen.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenRunner.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiTweens.h"
#include "platform/ui/OverlayKit.h"
#include "platform/ui/PressScale.h"
#include "platform/ui/RoundedSprites.h"

namespace platform {

namespace {

using engine::Color;
using engine::Vector2;

// Fully opaque, unlike the bubbles drawn over it, so the game does not show through the advert.
constexpr Color backdropColor{0.20f, 0.12f, 0.42f, 1};
constexpr Color bubbleColor{1, 1, 1, 0.07f};
constexpr Color cardColor{1, 1, 1, 1};
constexpr Color headerColor{1.0f, 0.45f, 0.42f, 1};
constexpr Color inkColor{0.27f, 0.17f, 0.45f, 1};
constexpr Color softInkColor{0.47f, 0.42f, 0.58f, 1};
constexpr Color trackColor{0.93f, 0.91f, 0.98f, 1};
// Takes the place of headerColor on the ring once the overlay reaches Watched.
constexpr Color watchedColor{0.36f, 0.80f, 0.40f, 1};
constexpr Color tagColor{1.0f, 0.80f, 0.22f, 1};
constexpr Color titleOutline{0.62f, 0.20f, 0.26f, 1};

// In the advert canvas's scaled units, not screen pixels. The offsets in BuildAdvert are worked
// out from these three values, so changing one moves the seam, the ring or both.
constexpr Vector2 cardSize{900, 1180};
constexpr float headerHeight = 470;
constexpr int ringRadius = 190;

// A banner on the phone is as many pixels tall as its dp at the screen's density; the game reserves the
// space for it the same way, 160 dpi standing in when the desktop does not know its own.
float PixelsPerDp() {
    // At 320 dpi this gives 2 pixels per dp, so a 50 dp banner is 100 pixels tall. A dpi of zero
    // or below gives exactly 1.
    const float dpi = engine::Screen::Dpi();
    return (dpi > 0 ? dpi : 160.0f) / 160.0f;
}

// Every kind other than Rewarded gets the interstitial text.
const char* KindText(AdKind kind) {
    return kind == AdKind::Rewarded ? "REWARDED ADVERT" : "INTERSTITIAL ADVERT";
}

// Only the rewarded texts speak of a reward; an interstitial has nothing to lose by closing early.
const char* HintText(AdKind kind, bool watched) {
    if (kind == AdKind::Rewarded)
        return watched ? "Reward earned! Close the advert to collect it"
                       : "Watch to the end to earn the reward. Closing early earns nothing";
    return watched ? "Close the advert to go back to the game" : "The advert ends with the countdown";
}

}  // namespace

UiAdPresenter::UiAdPresenter(engine::FrameLoop& frameLoop) : loop(frameLoop) {
    // The callback captures this, so the hook has to be removed before the presenter goes away;
    // the destructor does that first.
    hook = loop.AddHook(engine::FramePhase::Update, "UiAdPresenter", [this] { EndOfPresenting(); });
}

UiAdPresenter::~UiAdPresenter() {
    loop.RemoveHook(hook);
    // Without a current scene manager the roots are left alone, but the close button is still
    // disconnected below.
    engine::SceneManager* scenes = engine::SceneManager::Current();
    for (engine::GameObject* root : {advertRoot.Get(), bannerRoot.Get()})
        if (root && scenes) scenes->Destroy(*root);
    // Destroys wait for the end of the frame: a press before then must not reach this presenter.
    if (engine::Button* b = closeButton.Get()) b->OnClick().Clear();
}

// --- advert -------------------------------------------------------------------------------------------

void UiAdPresenter::PresentOverlay(AdOverlay& overlay) {
    // Returning before advertPresented is set is what takes an ended advert down: the next
    // EndOfPresenting finds the flag false and hides it.
    if (!overlay.IsOnScreen()) return;
    advertPresented = true;
    // The flag is cleared before PressClose runs, so one tap closes one advert. The countdown is
    // not updated on this path, since the advert is hidden straight away.
    if (closePressed) {
        closePressed = false;
        overlay.PressClose();
        HideAdvert();
        return;
    }
    // ShowAdvert runs once per appearance, while the countdown is refreshed on every call,
    // including the first, which fills in the number and the hint.
    if (!advertUp) ShowAdvert(overlay);
    UpdateCountdown(overlay);
}

// Resets what the previous advert left behind, because the same objects serve every advert.
// UpdateCountdown must follow in the same call: the number, hint and ring colour are still the old
// ones when this returns.
void UiAdPresenter::ShowAdvert(const AdOverlay& overlay) {
    if (!advertRoot) BuildAdvert();
    OverlayKit::EnsureEventSystem();
    advertUp = true;
    // Drops a tap left over from an earlier advert, which would otherwise close this one at once.
    closePressed = false;
    // The first frame shown has already counted down a little; whole seconds give the countdown it started
    // at.
    countdownTotal = std::max(1.0, std::ceil(overlay.SecondsLeft() - 1e-6));
    // No countdown from zero upwards equals -1, so the first update writes the text even when the
    // new advert starts at the number the last one ended on.
    countdownShown = -1;
    watchedShown = overlay.GetState() != AdOverlay::State::Watched;  // the opposite, so the hint is set below
    placement->SetText(overlay.Placement());
    kindLabel->SetText(KindText(overlay.Kind()));

    engine::GameObject& root = *advertRoot;
    root.SetActive(true);
    auto* group = root.GetComponent<engine::CanvasGroup>();
    // A fade still running from an earlier show is killed first, or two tweens would write the
    // same alpha. With no tween runner nothing would ever raise the alpha from 0, so it is set to
    // 1 directly.
    if (engine::TweenRunner* runner = engine::TweenRunner::Current()) {
        runner->Kill(*group);
        group->SetAlpha(0);
        engine::UiTweens::Fade(*group, 1, 0.18f).SetUpdate(true);
    } else {
        group->SetAlpha(1);
    }
}

// Hides at once, without a fade, and keeps the objects for the next advert. The root is looked up
// again because it may already be gone.
void UiAdPresenter::HideAdvert() {
    advertUp = false;
    closePressed = false;
    if (engine::GameObject* root = advertRoot.Get()) root->SetActive(false);
}

// The ring moves every frame, but the number changes only once per whole second and the hint only
// when the watched state flips, so those texts are not set again in between.
void UiAdPresenter::UpdateCountdown(const AdOverlay& overlay) {
    const int shown = overlay.CountdownShown();
    if (shown != countdownShown) {
        countdownShown = shown;
        countdown->SetText(fmt::format("{}", shown));
    }
    // With a total of 5, 2.5 seconds left fills half the ring. The clamp covers a remaining time
    // below zero or slightly above the total.
    ring->SetFillAmount(static_cast<float>(std::clamp(overlay.SecondsLeft() / countdownTotal, 0.0, 1.0)));
    const bool watched = overlay.GetState() == AdOverlay::State::Watched;
    if (watched != watchedShown) {
        watchedShown = watched;
        hint->SetText(HintText(overlay.Kind(), watched));
        ring->SetColor(watched ? watchedColor : headerColor);
        if (watched) ring->SetFillAmount(1);
    }
}

// Builds the whole tree once, hidden, with empty texts that ShowAdvert and UpdateCountdown fill
// in. Later siblings draw over earlier ones, so the order of the blocks is the stacking order,
// with the close button on top. Decorative images turn raycasts off, leaving taps to the backdrop.
void UiAdPresenter::BuildAdvert() {
    engine::GameObject& root = OverlayKit::RootCanvas("SimulatedAdvert", advertSortingOrder,
                                                      engine::CanvasScaleMode::ScaleWithScreenSize);
    root.AddComponent<engine::CanvasGroup>();
    engine::Transform& t = root.GetTransform();

    // The backdrop takes every tap the advert's own controls do not: nothing reaches the game beneath.
    OverlayKit::Fill(OverlayKit::Stretch("Backdrop", t), backdropColor);
    struct Bubble {
        Vector2 anchor, position;
        float size;
    };
    // One bubble per screen corner. The radius is half the side, so the 620 square becomes a
    // circle of radius 310.
    for (const Bubble& b : {Bubble{{0, 1}, {-140, 120}, 620}, Bubble{{1, 0}, {160, -120}, 760},
                            Bubble{{1, 1}, {-150, -330}, 220}, Bubble{{0, 0}, {90, 260}, 150}}) {
        engine::RectTransform& r = OverlayKit::Rect("Bubble", t, b.anchor, b.position, {b.size, b.size});
        OverlayKit::Rounded(r, static_cast<int>(b.size * 0.5f), bubbleColor).SetRaycastTarget(false);
    }

    // A radius of 34 is half the height of 68, which makes both ends fully round.
    engine::RectTransform& tag = OverlayKit::Rect("AdTag", t, {0, 1}, {48, -52}, {112, 68});
    OverlayKit::Rounded(tag, 34, tagColor).SetRaycastTarget(false);
    OverlayKit::Label(OverlayKit::Stretch("Text", tag.GetTransform()), "Ad",
                      {.fontSize = 42, .color = inkColor});

    engine::RectTransform& card = OverlayKit::Rect("Card", t, {0.5f, 0.5f}, {0, -20}, cardSize);
    OverlayKit::ShadowBehind(card, 72, 40, 24, Color{0.05f, 0.02f, 0.15f, 0.55f});
    OverlayKit::Rounded(card, 72, cardColor).SetRaycastTarget(false);
    engine::Transform& c = card.GetTransform();

    // Shares the card's corner radius of 72, so the two outlines coincide at the top.
    engine::RectTransform& header =
        OverlayKit::Rect("Header", c, {0.5f, 1}, {0, 0}, {cardSize.x, headerHeight});
    OverlayKit::Rounded(header, 72, headerColor).SetRaycastTarget(false);
    // Squares off the header's lower corners where it meets the white body.
    engine::RectTransform& seam =
        OverlayKit::Rect("Seam", c, {0.5f, 1}, {0, -(headerHeight - 80)}, {cardSize.x, 80});
    OverlayKit::Fill(seam, headerColor).SetRaycastTarget(false);

    engine::RectTransform& kind = OverlayKit::Rect("Kind", c, {0.5f, 1}, {0, -52}, {800, 60});
    kindLabel = OverlayKit::Label(kind, "", {.fontSize = 36, .color = Color{1, 1, 1, 0.85f}});
    engine::RectTransform& title = OverlayKit::Rect("Title", c, {0.5f, 1}, {0, -120}, {840, 140});
    OverlayKit::Label(
        title, std::string(AdOverlay::title),
        {.fontSize = 100, .color = Color::White(), .outline = titleOutline, .outlineWidth = 0.28f})
        .SetAutoSizing(true, 60, 100);

    // Half of 104 is 52, giving a pill shape. Placement names vary in length, so the text inside
    // may shrink from 50 down to 26 to fit.
    engine::RectTransform& pill = OverlayKit::Rect("Placement", c, {0.5f, 1}, {0, -300}, {700, 104});
    OverlayKit::Rounded(pill, 52, Color{1, 1, 1, 0.24f}).SetRaycastTarget(false);
    engine::RectTransform& placementRect = OverlayKit::Stretch("Text", pill.GetTransform(), 14);
    placement = OverlayKit::Label(placementRect, "", {.fontSize = 50, .color = Color::White()});
    placement->SetAutoSizing(true, 26, 50);

    const Vector2 ringSize{ringRadius * 2.0f, ringRadius * 2.0f};
    // Puts the ring's top 530 below the card's top. It is 380 tall and ends at 910, while the hint
    // starts at 990 (1180 - 40 - 150), leaving a gap of 80.
    const float ringY = -(headerHeight + 60);
    engine::RectTransform& track = OverlayKit::Rect("RingTrack", c, {0.5f, 1}, {0, ringY}, ringSize);
    auto& trackImage = OverlayKit::Fill(track, trackColor);
    // The track and the ring above it ask for the same radius and thickness, so they share one
    // cached sprite and line up exactly; the pale track shows wherever the ring has emptied.
    trackImage.SetSprite(RoundedSprites::Ring(ringRadius, 30));
    trackImage.SetRaycastTarget(false);
    engine::RectTransform& ringRect = OverlayKit::Rect("Ring", c, {0.5f, 1}, {0, ringY}, ringSize);
    ring = OverlayKit::Fill(ringRect, headerColor);
    ring->SetSprite(RoundedSprites::Ring(ringRadius, 30));
    ring->SetType(engine::ImageType::Filled);
    ring->SetFillMethod(engine::FillMethod::Radial360);
    ring->SetFillOrigin(2);  // from the top, emptying as the seconds go
    ring->SetFillClockwise(false);
    ring->SetRaycastTarget(false);
    countdown =
        OverlayKit::Label(OverlayKit::Stretch("Countdown", ringRect.GetTransform(), 40), "",
                          {.fontSize = 190, .color = inkColor, .outline = inkColor, .outlineWidth = 0.12f});

    engine::RectTransform& hintRect = OverlayKit::Rect("Hint", c, {0.5f, 0}, {0, 40}, {780, 150});
    hint = OverlayKit::Label(hintRect, "", {.fontSize = 42, .color = softInkColor, .wrap = true});

    // Usable during the countdown too: closing a rewarded advert early is the player's choice to make.
    engine::RectTransform& closeRect = OverlayKit::Rect("Close", t, {1, 1}, {-40, -40}, {132, 132});
    auto& closeImage = OverlayKit::Rounded(closeRect, 66, Color{0, 0, 0, 0.38f});
    auto& button = closeRect.GetGameObject().AddComponent<engine::Button>();
    button.SetTargetGraphic(&closeImage);
    closeRect.GetGameObject().AddComponent<PressScale>();
    OverlayKit::Label(
        OverlayKit::Stretch("Cross", closeRect.GetTransform()), "\u00d7",
        {.fontSize = 110, .color = Color::White(), .outline = Color::White(), .outlineWidth = 0.15f});
    (void)button.OnClick().Add([this] {
        // Only notes the tap, as the overlay is not at hand here; PresentOverlay passes it on. A
        // click that arrives after the advert was hidden is ignored.
        if (advertUp) closePressed = true;
    });
    closeButton = button;

    // ShowAdvert tests this reference to decide whether to build, so it must be set for the tree
    // to be reused.
    advertRoot = root;
    root.SetActive(false);
}

bool UiAdPresenter::IsAdvertShown() const {
    const engine::GameObject* root = advertRoot.Get();
    return advertUp && root && root->IsActiveInHierarchy();
}

// --- banner -------------------------------------------------------------------------------------------

void UiAdPresenter::PresentBanner(const BannerStrip& banner) {
    // Set even for a banner that is off screen, since that case is dealt with right here and
    // leaves nothing for EndOfPresenting to hide.
    bannerPresented = true;
    if (!banner.IsOnScreen()) {
        if (bannerUp) {
            bannerUp = false;
            if (engine::GameObject* root = bannerRoot.Get()) root->SetActive(false);
        }
        return;
    }
    if (!bannerRoot) BuildBanner();
    if (!bannerUp) {
        bannerUp = true;
        bannerRoot->SetActive(true);
    }
    PlaceBanner(banner);
}

// Called every frame, so a change of screen width or density is picked up without any
// notification.
void UiAdPresenter::PlaceBanner(const BannerStrip& banner) {
    const float screenWidth = static_cast<float>(engine::Screen::Width());
    // A width of zero or less means the full screen width; a larger one is cut to the screen.
    const float width =
        banner.widthPx > 0 ? std::min(static_cast<float>(banner.widthPx), screenWidth) : screenWidth;
    const float height = std::max(1.0f, std::round(static_cast<float>(banner.heightDp) * PixelsPerDp()));
    // Exact comparison works because unchanged inputs give the same floats again. It spares the
    // layout and sprite lookup below on ordinary frames.
    if (width == bannerWidth && height == bannerHeight) return;
    bannerWidth = width;
    bannerHeight = height;
    bannerStrip->SetSizeDelta({width, height});
    // Everything scales with the strip's height. At 100 pixels the tag is 100 by 56 and starts 30
    // from the left, its corner radius is 28 (half its height, so a pill), and the fonts are 36
    // and 42.
    bannerTag->SetSizeDelta({height * 1.0f, height * 0.56f});
    bannerTag->SetAnchoredPosition({height * 0.3f, 0});
    const SlicedSprite pill = RoundedSprites::Panel(std::max(2, static_cast<int>(height * 0.28f)));
    auto* tagImage = bannerTag->GetGameObject().GetComponent<engine::UiImage>();
    tagImage->SetSprite(pill.sprite);
    // The border belongs to the sprite just set: a new radius needs both replaced together, or the
    // slices would cut through the corners.
    tagImage->SetBorder({pill.border, pill.border, pill.border, pill.border});
    if (engine::Text* tagText = bannerTag->GetGameObject().GetComponentInChildren<engine::Text>())
        tagText->SetFontSize(height * 0.36f);
    bannerLabel->SetFontSize(height * 0.42f);
}

void UiAdPresenter::BuildBanner() {
    // Screen pixels: the strip's size comes from the service in pixels and dp, not from the game's layout.
    engine::GameObject& root = OverlayKit::RootCanvas("SimulatedBanner", bannerSortingOrder,
                                                      engine::CanvasScaleMode::ConstantPixelSize);
    // The 1 by 1 size, like the tag's 10 by 10 and the font sizes below, is a placeholder that
    // PlaceBanner overwrites before the strip is first seen.
    engine::RectTransform& strip = OverlayKit::Rect("Strip", root.GetTransform(), {0.5f, 0}, {0, 0}, {1, 1});
    OverlayKit::Fill(strip, Color{0.98f, 0.97f, 1.0f, 1});
    engine::Transform& s = strip.GetTransform();

    engine::GameObject& line = engine::GameObject::Create("TopLine", &s);
    auto& lineRect = line.AddComponent<engine::RectTransform>();
    // Anchored to both upper corners with a width delta of 0, so the line follows the strip's
    // width by itself and stays 2 pixels high.
    lineRect.SetAnchors({0, 1}, {1, 1});
    lineRect.SetPivot({0.5f, 1});
    lineRect.SetSizeDelta({0, 2});
    lineRect.SetAnchoredPosition({0, 0});
    OverlayKit::Fill(lineRect, Color{0.78f, 0.74f, 0.88f, 1}).SetRaycastTarget(false);

    engine::RectTransform& tag = OverlayKit::Rect("AdTag", s, {0, 0.5f}, {0, 0}, {10, 10});
    // With the pivot on its left edge, the tag keeps its left margin and grows to the right when
    // resized.
    tag.SetPivot({0, 0.5f});
    OverlayKit::Rounded(tag, 12, tagColor).SetRaycastTarget(false);
    OverlayKit::Label(OverlayKit::Stretch("Text", tag.GetTransform()), "Ad",
                      {.fontSize = 12, .color = inkColor});

    bannerLabel =
        OverlayKit::Label(OverlayKit::Stretch("Text", s), bannerText, {.fontSize = 20, .color = inkColor});
    bannerStrip = strip;
    bannerTag = tag;
    bannerRoot = root;
    // PlaceBanner never computes a height below 1, so zeros here make its first call lay the strip
    // out.
    bannerWidth = bannerHeight = 0;
    root.SetActive(false);
}

bool UiAdPresenter::IsBannerShown() const {
    const engine::GameObject* root = bannerRoot.Get();
    return bannerUp && root && root->IsActiveInHierarchy();
}

// --- per frame ----------------------------------------------------------------------------------------

void UiAdPresenter::EndOfPresenting() {
    if (advertUp && !advertPresented) HideAdvert();
    if (bannerUp && !bannerPresented) {
        bannerUp = false;
        if (engine::GameObject* root = bannerRoot.Get()) root->SetActive(false);
    }
    advertPresented = false;
    bannerPresented = false;
}

}  // namespace platform
