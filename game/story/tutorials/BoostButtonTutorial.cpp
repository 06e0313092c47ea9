/*
 * Runs an in-level booster tutorial from the lift of its button to the release of the overlay.
 * ShowTut writes the description, fades the highlight in and lifts the button; HideTut undoes
 * this, writes the done flag and lets the level continue. Both wait on fades or delays in which
 * the level scene may go, so each checks a Ref to itself before it touches members again.
 */
#include "game/story/tutorials/BoostButtonTutorial.h"

#include "engine/scene/GameObject.h"
#include "engine/task/Awaitables.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "game/foundation/AddressablesManager.h"
#include "game/foundation/CanvasModify.h"
#include "game/gameplay/GameFlags.h"
#include "game/level_screens/BoostButton.h"
#include "game/level_screens/BoostController.h"
#include "game/story/TutorialOverlay.h"

void BoostButtonTutorial::Start() {
    StartAplyCanvas();
}

BoostButton* BoostButtonTutorial::Button() const {
    BoostController* boosts = BoostController::instance.Get();
    // A booster row shorter than the index gives null, and ShowTut then ends without a lift or a
    // hand.
    if (!boosts || kind.buttonIndex >= static_cast<int>(boosts->boostButtons.size())) return nullptr;
    return boosts->boostButtons[static_cast<std::size_t>(kind.buttonIndex)].Get();
}

engine::Task<void> BoostButtonTutorial::ShowTut() {
    if (isShown) co_return;
    isShown = true;
    engine::Ref<BoostButtonTutorial> self(this);
    if (kind.pausesLevel) GameFlags::isPauseGame = true;
    BoostButton* button = Button();
    if (kind.showsAtOnce) {
        if (highlight) ShowHighlight(*highlight);
        if (txtDescription && button) txtDescription->SetText(button->GetBoostDescription());
        if (mask) engine::UiTweens::Fade(*mask, 1, 0.15f);
    } else {
        if (txtDescription && button) txtDescription->SetText(button->GetBoostDescription());
        // Active but still at the template's alpha 0: the overlay already covers the board during
        // the wait, unseen.
        if (highlight) highlight->GetGameObject().SetActive(true);
        co_await engine::Delay(300);
        if (!self) co_return;
        if (highlight) ShowHighlight(*highlight);
        // Looked up again, since the button found before the wait may be gone by now.
        button = Button();
    }
    if (!button) co_return;
    cv = button->GetGameObject().AddComponent<CanvasModify>();
    cv->HightLight();
    if (hand) {
        hand->GetGameObject().SetActive(true);
        if (auto* rect = button->GetGameObject().GetComponent<engine::RectTransform>()) {
            TutorialOverlay::PlaceAtScreenPoint(*hand, TutorialOverlay::ScreenCentre(*rect));
            hand->SetAnchoredPosition(hand->GetAnchoredPosition() + engine::Vector2{60, -90});
        }
        TutorialOverlay::Pulse(hand->GetTransform());
    }
}

engine::Task<void> BoostButtonTutorial::HideTut() {
    if (isHideTutClicked) co_return;
    // Returns before the once-only flag is set, so a call that comes too early does not use up the
    // real one.
    if (kind.pausesLevel && !cv) co_return;
    isHideTutClicked = true;
    engine::Ref<BoostButtonTutorial> self(this);
    if (cv) cv->DissableCanvas();
    if (hand) hand->GetGameObject().SetActive(false);
    // The done flag is written only after this fade; if the scene goes meanwhile, the tutorial
    // does not count as done.
    if (highlight) co_await HideHighlight(*highlight);
    if (!self) co_return;
    *kind.done = true;
    if (kind.pausesLevel)
        GameFlags::isPauseGame = false;
    else
        ResumeRunCountdownTime();
    HideMaskTopBottom();
    AddressablesManager::ReleaseInstance(engine::Ref<engine::GameObject>(GetGameObject()));
}
