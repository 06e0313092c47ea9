/*
 * Shows a warning panel that grows from nothing while its text fades in, with a crown count only
 * when there are crowns to lose. Build assembles the hierarchy once and leaves it inactive at
 * scale 0 with transparent text, which is the state InitAndShow animates from. InitAndShow does
 * not activate the object itself. It blocks input through the overlay for as long as the scale
 * tween runs, then sets isShowing.
 */
#include "game/level_screens/YouWillLosePopup.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiTweens.h"
#include "game/foundation/PopUpShell.h"
#include "game/foundation/TGlobal.h"
#include "game/foundation/ZorvManager.h"
#include "game/level_screens/UIGameManager.h"

engine::Task<void> YouWillLosePopup::InitAndShow() {
    // The coroutine can outlive the popup during the tween, so the last write goes through this
    // reference instead of the raw object.
    engine::Ref<YouWillLosePopup> self(this);
    const UIGameManager* hud = UIGameManager::instance.Get();
    const int crowns = hud ? hud->crownCollected : 0;
    ZorvManager* overlay = ZorvManager::Instance.Get();
    if (overlay) overlay->ShowBlockUI();
    if (crownIcon) crownIcon->SetActive(crowns > 0);
    if (crowns > 0 && txtCrownCount) txtCrownCount->SetText("X" + std::to_string(crowns));
    // The fade is not awaited: it runs beside the scale tween, and both take 0.5 seconds.
    if (txtYouWillLose) engine::UiTweens::Fade(*txtYouWillLose, 1, 0.5f);
    if (container) {
        engine::Task<> scaled =
            engine::Tweens::Scale(*container, 1, 0.5f).SetEase(engine::Ease::OutBack).AwaitCompletion();
        co_await scaled;
    }
    // The overlay is looked up again because the pointer taken before the wait may have gone
    // stale.
    if (overlay = ZorvManager::Instance.Get(); overlay) overlay->HideBlockUI();
    if (self) self->isShowing = true;
}

YouWillLosePopup& YouWillLosePopup::Build(engine::Transform& parent, engine::Vector2 position,
                                          engine::Vector2 size) {
    const engine::Color ink{0.45f, 0.24f, 0.12f};
    engine::RectTransform& rect = PopUpShell::Rect("YouWillLosePopup", parent, position, size);
    auto& warning = rect.GetGameObject().AddComponent<YouWillLosePopup>();
    engine::Transform& t = rect.GetTransform();
    warning.container = t;
    t.SetLocalScale({0, 0, 1});
    engine::Text& lose =
        PopUpShell::Label("txtYouWillLose", t, TGlobal::GetLocalizedString("Zorv", "you_will_lose"),
                          {0, size.y / 2 - 80}, {size.x - 60, 100}, 64, ink);
    // The ink colour is kept with alpha 0, so the fade to 1 has something to reveal.
    lose.SetColor({ink.r, ink.g, ink.b, 0});
    warning.txtYouWillLose = lose;
    PopUpShell::Image("ImgHeart", t, UiSprites::Heart, {-120, -40}, {180, 180});
    PopUpShell::Label("TxtLife", t, "-1", {-120, -34}, {160, 120}, 72);
    engine::RectTransform& crown = PopUpShell::Rect("CrownIcon", t, {120, -40}, {180, 180});
    PopUpShell::Image("ImgCrown", crown.GetTransform(), UiSprites::Star, {0, 0}, {160, 160})
        .SetColor({1.0f, 0.80f, 0.25f});
    warning.txtCrownCount =
        PopUpShell::Label("txtCrownCount", crown.GetTransform(), "", {0, -100}, {200, 80}, 56);
    warning.crownIcon = crown.GetGameObject();
    rect.GetGameObject().SetActive(false);
    return warning;
}
