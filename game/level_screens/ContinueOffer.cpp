/*
 * Builds the body of a continue offer and handles its price and its two-step close. BuildBody
 * fills the references that ShowPrice and StartWarning work on, so it has to run before them. The
 * caller binds the returned buttons; a close goes through WarningAnswersClose, which first swaps
 * the body for the lose warning and lets a later close count.
 */
#include "game/level_screens/ContinueOffer.h"

#include "engine/prefs/Prefs.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "game/foundation/AddressablesManager.h"
#include "game/foundation/PopUpAnimation.h"
#include "game/foundation/TGlobal.h"

namespace {

std::string Zorv(const char* key) {
    return TGlobal::GetLocalizedString("Zorv", key);
}

}  // namespace

// The presence of the key decides, whatever its value, and nothing here writes it. Both buttons
// sit on the same spot, so one of them has to be inactive.
void ContinueOffer::ShowPrice(const char* firstUseKey, int cost) {
    const bool used = engine::Prefs::HasKey(firstUseKey);
    if (free) free->SetActive(!used);
    if (paid) paid->SetActive(used);
    if (used && txtCost) txtCost->SetText(std::to_string(cost));
}

// An inactive warning is started and the close is swallowed; one that is active but not yet
// isShowing swallows it too. Without a warning popup the close counts at once.
bool ContinueOffer::WarningAnswersClose() {
    YouWillLosePopup* warning = youWillLosePopup.Get();
    if (!warning) return true;
    if (warning->isShowing) return true;
    if (!warning->GetGameObject().IsActiveSelf()) StartWarning();
    return false;
}

void ContinueOffer::StartWarning() {
    YouWillLosePopup* warning = youWillLosePopup.Get();
    if (!warning) return;
    // Shrinking main takes everything parented to the body with it over half a second, while the
    // warning is already starting.
    if (main) engine::Tweens::Scale(main->GetTransform(), 0, 0.5f);
    warning->GetGameObject().SetActive(true);
    warning->InitAndShow().Forget();
}

void ContinueOffer::DestroyInstance() {
    FadeOutBg();
    AddressablesManager::ReleaseInstance(engine::Ref<engine::GameObject>(GetGameObject()));
}

ContinueOffer::Buttons ContinueOffer::BuildBody(PopUpShell& shell, const std::string& message,
                                                const std::string& action) {
    Buttons buttons;
    bg = shell.animation->background;
    main = shell.body->GetGameObject();
    engine::Transform& body = shell.body->GetTransform();
    const engine::Color ink{0.45f, 0.24f, 0.12f};
    PopUpShell::Label("TxtMessage", body, message, {0, 150}, {760, 100}, 56, ink);
    PopUpShell::Label("TxtAction", body, action, {0, 40}, {760, 100}, 64, ink);

    engine::Button& freeButton = PopUpShell::PillButton("btnFree", body, UiSprites::ButtonGreen, Zorv("free"),
                                                        {-200, -130}, {360, 150});
    free = freeButton.GetGameObject();
    buttons.freeButton = &freeButton;

    // The caption is empty because the coin and txtCost fill the button instead.
    engine::Button& pay =
        PopUpShell::PillButton("btnPay", body, UiSprites::ButtonGreen, "", {-200, -130}, {360, 150});
    paid = pay.GetGameObject();
    PopUpShell::Image("Coin", pay.GetTransform(), UiSprites::Coin, {-90, 4}, {72, 72});
    txtCost = PopUpShell::Label("txtCost", pay.GetTransform(), "", {40, 4}, {200, 100}, 64);
    buttons.payButton = &pay;
    // The advert is offered beside the free or the paid continue.
    engine::Button& watch = PopUpShell::PillButton("btnWatch", body, UiSprites::ButtonBlue, Zorv("watch"),
                                                   {200, -130}, {360, 150});
    buttons.watchButton = &watch;
    buttons.closeButton = shell.close;

    // The lose warning replaces the body, on the same spot.
    engine::RectTransform* rootRect = shell.root->GetComponent<engine::RectTransform>();
    // Parented to the root rather than the body, so shrinking main to zero leaves the warning at
    // its own size.
    YouWillLosePopup& warning = YouWillLosePopup::Build(rootRect->GetTransform(), {0, 0}, {820, 560});
    engine::Transform& warnRect = warning.GetTransform();
    UiSprites::Apply(warning.GetGameObject().AddComponent<engine::UiImage>(), UiSprites::Panel);
    // The body (and its close) shrinks away under the warning, so the warning brings its own close.
    engine::UiImage& closeImage =
        PopUpShell::Image("btnCloseWarning", warnRect, UiSprites::Close, {370, 240}, {130, 130});
    buttons.warningCloseButton = &closeImage.GetGameObject().AddComponent<engine::Button>();
    youWillLosePopup = warning;
    return buttons;
}
