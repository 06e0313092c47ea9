/*
 * Builds a canvas in code with three full-screen children: the video layer, the help panel and a
 * black cover. Build creates the root and its two controllers first, because the helpers store the
 * new widgets in the controllers' fields and hook the buttons to them. The layers start inactive
 * and are switched on by the controllers when needed.
 */
#include "game/cinema/CinematicLayer.h"

#include <string>

#include "engine/math/Color.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "engine/video/VideoPlayer.h"
#include "game/cinema/CinematicManager.h"
#include "game/cinema/HelpHerPanel.h"
#include "game/cinema/VideoPlayerController.h"
#include "game/foundation/LocalizedText.h"
#include "game/foundation/PopUpShell.h"
#include "game/foundation/ScreenCanvas.h"
#include "game/foundation/UiSprites.h"

namespace CinematicLayer {

namespace {

engine::RectTransform& FullScreen(const std::string& name, engine::Transform& parent) {
    engine::GameObject& g = engine::GameObject::Create(name, &parent);
    auto& rect = g.AddComponent<engine::RectTransform>();
    // Anchors at opposite corners with a zero size delta make the rectangle follow its parent's
    // size.
    rect.SetAnchors({0, 0}, {1, 1});
    rect.SetSizeDelta({0, 0});
    return rect;
}

// A full-screen group, hidden until used; its black image swallows the taps it covers.
engine::CanvasGroup& Cover(const std::string& name, engine::Transform& parent, float alpha) {
    engine::RectTransform& rect = FullScreen(name, parent);
    rect.GetGameObject().AddComponent<engine::UiImage>().SetColor(engine::Color{0, 0, 0, alpha});
    auto& group = rect.GetGameObject().AddComponent<engine::CanvasGroup>();
    // The whole object is inactive, not just transparent, so a hidden cover takes no taps.
    rect.GetGameObject().SetActive(false);
    return group;
}

void Localize(engine::Button& button, const char* key) {
    // The label is found among the button's children, and a button without one is left as it is.
    // LocalizedText gets its key here, which is why the buttons are built with an empty caption.
    if (auto* label = button.GetGameObject().GetComponentInChildren<engine::Text>())
        label->GetGameObject().AddComponent<LocalizedText>().key = key;
}

void BuildVideo(engine::Transform& root, VideoPlayerController& controller) {
    engine::CanvasGroup& layer = Cover("canvasGroupVideo", root, 1);
    engine::GameObject& image = engine::GameObject::Create("VideoImage", &layer.GetTransform());
    auto& imageRect = image.AddComponent<engine::RectTransform>();
    imageRect.SetSizeDelta({VideoPlayerController::kTextureWidth, VideoPlayerController::kTextureHeight});
    auto& raw = image.AddComponent<engine::RawImage>();
    // Taps pass through the picture to the layer's black image behind it.
    raw.SetRaycastTarget(false);
    engine::Button& skip = PopUpShell::PillButton("btnSkip", layer.GetTransform(), UiSprites::ButtonBlue, "",
                                                  {0, 0}, {300, 130});
    auto& skipRect = *skip.GetGameObject().GetComponent<engine::RectTransform>();
    // The button is re-anchored to the top right corner, so the position below is an offset from
    // there. With a centred pivot, its 300 by 130 size leaves 40 units to the right edge and 85 to
    // the top.
    skipRect.SetAnchors({1, 1}, {1, 1});
    skipRect.SetAnchoredPosition({-190, -150});
    Localize(skip, "skip");
    skip.GetGameObject().SetActive(false);
    // The handler holds a Ref rather than a raw reference, so a click after the controller is gone
    // does nothing.
    engine::Ref<VideoPlayerController> ref(&controller);
    (void)skip.OnClick().Add([ref] {
        if (ref) ref->BtnSkipClick();
    });

    controller.imageRectTransform = imageRect;
    controller.canvasGroupVideo = layer;
    controller.disPlayTextureSource = raw;
    controller.btnSkip = skip;
}

HelpHerPanel& BuildHelpHer(engine::Transform& root, CinematicManager& manager) {
    engine::RectTransform& rect = FullScreen("HelpHerPanel", root);
    auto& panel = rect.GetGameObject().AddComponent<HelpHerPanel>();
    auto& group = rect.GetGameObject().AddComponent<engine::CanvasGroup>();
    engine::RectTransform& body = PopUpShell::Rect("container", rect.GetTransform(), {0, -560}, {860, 420});
    // The panel has no full-screen image of its own, so this background is what stops taps, and
    // only within its 860 by 420 area.
    PopUpShell::Image("bg", body.GetTransform(), UiSprites::Panel, {0, 0}, {860, 420}).SetRaycastTarget(true);
    engine::Text& title = PopUpShell::Label("txtTitle", body.GetTransform(), "", {0, 100}, {780, 110}, 56,
                                            engine::Color{0.45f, 0.27f, 0.2f});
    title.GetGameObject().AddComponent<LocalizedText>().key = "help_her_title";
    engine::Button& help = PopUpShell::PillButton("btnHelpHer", body.GetTransform(), UiSprites::ButtonGreen,
                                                  "", {0, -70}, {480, 160});
    Localize(help, "help_her");
    engine::Ref<CinematicManager> ref(&manager);
    (void)help.OnClick().Add([ref] {
        if (ref) ref->HelpHerClick();
    });
    engine::UiImage& hand =
        PopUpShell::Image("hand", body.GetTransform(), UiSprites::Hand, {170, -150}, {150, 150});
    // The hand overlaps the button's lower right part and must not catch the taps meant for it.
    hand.SetRaycastTarget(false);
    panel.canvasGroup = group;
    panel.container = body;
    panel.btnHelpHer = help;
    panel.hand = engine::Ref<engine::GameObject>(&hand.GetGameObject());
    rect.GetGameObject().SetActive(false);
    return panel;
}

}  // namespace

CinematicManager& Build() {
    engine::GameObject& root = engine::GameObject::Create("CinematicLayer");
    screen_canvas::Make(root, "PopUp", kSortingOrder);

    auto& manager = root.AddComponent<CinematicManager>();
    auto& video = root.AddComponent<VideoPlayerController>();
    video.videoPlayer = root.AddComponent<engine::VideoPlayer>();
    // Sibling order is drawing order: video first, help panel over it, black cover last. Building
    // them in another order would let the panel or the video show through the cover.
    BuildVideo(root.GetTransform(), video);
    manager.helpHer = BuildHelpHer(root.GetTransform(), manager);
    video.canvasGroupBlack = Cover("canvasGroupBlack", root.GetTransform(), 1);
    manager.videoPlayerController = video;
    return manager;
}

}  // namespace CinematicLayer
