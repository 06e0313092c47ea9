/*
 * Shows one reusable notice and closes it in two steps. The closing flag joins them: ClosePopup
 * sets it, ShowPopup clears it, and the delayed finish hides the object only while it is still
 * set, so a show that comes during the closing fade wins.
 */
#include "game/foundation/ShopPopupNoti.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiTweens.h"

namespace {
constexpr float kBackgroundAlpha = 0.85f;
}

void ShopPopupNoti::OnEnable() {
    // While the canvas is still empty the flag stays false, so a later enable tries again.
    if (sortingSet || !canvas) return;
    sortingSet = true;
    canvas->SetSortingLayerName("PopUp");
}

void ShopPopupNoti::ShowPopup(const std::string& title, const std::string& content,
                              std::function<void()> action) {
    onClose = std::move(action);
    if (txtTitle) txtTitle->SetText(title);
    if (txtContent) txtContent->SetText(content);
    // Cleared before the old fade is killed, so a finish left over from a running close returns
    // without hiding the new notice.
    closing = false;
    if (background) {
        engine::Tweens::Kill(*background);
        background->GetGameObject().SetActive(true);
        engine::UiTweens::Fade(*background, kBackgroundAlpha, 0.25f);
    }
    if (puMain) {
        engine::Transform& t = puMain->GetTransform();
        engine::Tweens::Kill(t);
        puMain->GetGameObject().SetActive(true);
        t.SetLocalScale(engine::Vector3::One() * 0.98f);
        engine::Tweens::Scale(t, 1.0f, 0.25f).SetEase(engine::Ease::OutBack);
    }
}

void ShopPopupNoti::ClosePopup() {
    if (closing) return;
    closing = true;
    if (onClose) onClose();
    if (!closing) return;  // the action showed a new notice
    if (puMain) puMain->GetGameObject().SetActive(false);
    engine::Ref<ShopPopupNoti> self(this);
    auto finish = [self] {
        if (!self || !self->closing) return;
        self->closing = false;
        if (self->background) self->background->GetGameObject().SetActive(false);
        self->GetGameObject().SetActive(false);
    };
    // The object stays active until the fade ends; with no background there is nothing to wait
    // for.
    if (background)
        engine::UiTweens::Fade(*background, 0, 0.1f).OnComplete(finish);
    else
        finish();
}
