/*
 * Builds a toast from the overlay parts and plays it by tweening its rect, scale and alpha. Create
 * fills the references that ShowSimpleNofi needs; without the rect or the group a call does
 * nothing. A call made while the toast is still moving kills the old tweens and starts again from
 * the low, invisible pose.
 */
#include "game/foundation/SimpleNotifiController.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiTweens.h"
#include "platform/ui/OverlayKit.h"

void SimpleNotifiController::ShowSimpleNofi(const std::string& text) {
    if (!rectTransform || !canvasGroup) return;
    if (txtNotifi) txtNotifi->SetText(text);
    engine::Transform& t = rectTransform->GetTransform();
    t.SetLocalScale(engine::Vector3::One());
    // Three kills because the tweens have three targets: the scale runs on the transform, the rise
    // on the rect and the fades on the group.
    engine::Tweens::Kill(t);
    engine::Tweens::Kill(*rectTransform);
    engine::Tweens::Kill(*canvasGroup);
    rectTransform->SetAnchoredPosition({0, -350});
    canvasGroup->SetAlpha(0);
    engine::UiTweens::Fade(*canvasGroup, 1, 0.35f);
    engine::Tweens::Scale(t, 1.1f, 0.35f);
    engine::UiTweens::AnchorPosY(*rectTransform, -300, 0.35f);
    // Queued together with the fade in: that one ends at 0.35 s, this one starts at 0.5 s, so the
    // text stands fully visible for 0.15 s and is gone at 0.65 s.
    engine::UiTweens::Fade(*canvasGroup, 0, 0.15f).SetDelay(0.5f);
}

SimpleNotifiController& SimpleNotifiController::Create(engine::Transform& parent) {
    engine::RectTransform& rect =
        platform::OverlayKit::Rect("SimpleNotifi", parent, {0.5f, 1.0f}, {0, -350}, {760, 120});
    platform::OverlayKit::Rounded(rect, 40, engine::Color{0.20f, 0.12f, 0.32f, 0.92f})
        .SetRaycastTarget(false);
    engine::RectTransform& label = platform::OverlayKit::Stretch("txtNotifi", rect.GetTransform(), 16);
    platform::LabelStyle style;
    style.fontSize = 46;
    engine::Text& text = platform::OverlayKit::Label(label, "", style);
    text.SetRaycastTarget(false);
    auto& toast = rect.GetGameObject().AddComponent<SimpleNotifiController>();
    toast.rectTransform = rect;
    toast.canvasGroup = rect.GetGameObject().AddComponent<engine::CanvasGroup>();
    toast.canvasGroup->SetAlpha(0);
    // Keeps the toast from taking taps meant for what lies under it.
    toast.canvasGroup->SetBlocksRaycasts(false);
    toast.txtNotifi = text;
    return toast;
}
