/*
 * Opens the panel in sequence: the canvas group fades in over 0.25 s, the container then grows
 * from nothing to full size in 0.5 s, and last the hand appears and the button takes presses.
 */
#include "game/cinema/HelpHerPanel.h"

#include "engine/scene/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"

void HelpHerPanel::ShowHelpHerPanel() {
    Open().Forget();
}

engine::Task<void> HelpHerPanel::Open() {
    engine::Ref<HelpHerPanel> self(this);
    if (engine::GameObject* h = hand.Get()) h->SetActive(false);
    // Off until both animations are through, about 0.75 s, so a press cannot land on a half-open
    // panel.
    if (engine::Button* b = btnHelpHer.Get()) b->SetInteractable(false);
    if (engine::CanvasGroup* group = canvasGroup.Get()) {
        group->SetAlpha(0);
        co_await engine::UiTweens::Fade(*group, 1, 0.25f).AwaitCompletion();
        // The panel can be destroyed during an await, so members are read again only after this
        // check.
        if (!self) co_return;
    }
    if (engine::RectTransform* body = container.Get()) {
        body->GetTransform().SetLocalScale({0, 0, 0});
        co_await engine::Tweens::Scale(body->GetTransform(), 1, 0.5f)
            .SetEase(engine::Ease::OutBack)
            .AwaitCompletion();
        if (!self) co_return;
    }
    if (engine::GameObject* h = hand.Get()) h->SetActive(true);
    if (engine::Button* b = btnHelpHer.Get()) b->SetInteractable(true);
}
