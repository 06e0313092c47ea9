/*
 * Lifts the HUD's timer onto a higher sorting layer while its highlight shows, then puts it back
 * on continue. RunTut_Timer remembers the canvas it changed in timerCanvas, and ContinueClick uses
 * it to undo the lift before releasing the tutorial.
 */
#include "game/story/tutorials/TuturialLevel2.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiTweens.h"
#include "game/foundation/AddressablesManager.h"
#include "game/level_screens/UIGameManager.h"
#include "game/story/tutorials/TutorialInstance.h"

void TuturialLevel2::Awake() {
    ClaimTutorialInstance(Instance, *this);
}

void TuturialLevel2::Start() {
    StartAplyCanvas();
}

void TuturialLevel2::RunTut_Timer() {
    UIGameManager* hud = UIGameManager::instance.Get();
    // With no HUD or timer the lift is skipped, but the highlight and darkening still appear, so
    // the player can continue.
    if (engine::Transform* timer = hud ? hud->GetTimePack() : nullptr) {
        engine::GameObject& widget = timer->GetGameObject();
        engine::Canvas* canvas = widget.GetComponent<engine::Canvas>();
        if (!canvas) canvas = &widget.AddComponent<engine::Canvas>();
        canvas->SetOverrideSorting(true);
        canvas->SetSortingLayerName("Vfx");
        timerCanvas = canvas;
    }
    if (msk_highlight_timer) ShowHighlight(*msk_highlight_timer);
    if (mask) engine::UiTweens::Fade(*mask, 1, 0.15f);
}

engine::Task<void> TuturialLevel2::ContinueClick() {
    if (continued) co_return;
    // Set before the wait so a second press during the fade does nothing.
    continued = true;
    engine::Ref<TuturialLevel2> self(this);
    if (msk_highlight_timer) co_await HideHighlight(*msk_highlight_timer);
    if (!self) co_return;
    if (timerCanvas) timerCanvas->SetSortingLayerName("UI");
    ResumeRunCountdownTime();
    AddressablesManager::ReleaseInstance(engine::Ref<engine::GameObject>(GetGameObject()));
}
