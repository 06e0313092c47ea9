/*
 * Shows a booster tile of the pre-level popup lifted above a veil, and hides it again. ShowTut may
 * run several times, with HideTutTemp between the runs; HideTut runs once and releases the
 * overlay.
 */
#include "game/story/tutorials/LevelStartBoosterTutorial.h"

#include "engine/scene/GameObject.h"
#include "engine/task/Awaitables.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/foundation/AddressablesManager.h"
#include "game/foundation/CanvasModify.h"
#include "game/foundation/LanguageLoader.h"
#include "game/level_screens/BoostManager.h"
#include "game/level_screens/LevelInfoCanvas.h"
#include "game/level_screens/SelectYourBoosterItem.h"

void LevelStartBoosterTutorial::Start() {
    StartAplyCanvas();
}

engine::Task<void> LevelStartBoosterTutorial::ShowTut() {
    engine::Ref<LevelStartBoosterTutorial> self(this);
    if (BoostManager* boosts = BoostManager::Instance()) {
        const auto& table = boosts->boostData.mega_boost;
        // An index beyond the table leaves the caption as it was.
        if (txtDescription && tileIndex < static_cast<int>(table.size()))
            txtDescription->SetText(LanguageLoader::GetLocalizeString(
                table[static_cast<std::size_t>(tileIndex)].language_description));
    }
    if (highlight) highlight->GetGameObject().SetActive(true);
    co_await engine::Delay(300);
    if (!self) co_return;
    if (highlight) ShowHighlight(*highlight);
    // The popup and its tile are looked up only after the wait, so one closed meanwhile is not
    // touched.
    LevelInfoCanvas* popup = LevelInfoCanvas::Instance.Get();
    SelectYourBoosterItem* tile = popup ? popup->GetSelectYourBoosterItem(tileIndex) : nullptr;
    if (!tile) co_return;
    CanvasModify* lift = tile->GetGameObject().GetComponent<CanvasModify>();
    // A lift from an earlier showing is used again, so reopening the popup does not pile up
    // components on the tile.
    if (!lift) lift = &tile->GetGameObject().AddComponent<CanvasModify>();
    cv = lift;
    lift->HightLight();
}

// Leaves isHideTutClicked unset and the overlay loaded, so ShowTut can bring it back and HideTut
// can still end it.
void LevelStartBoosterTutorial::HideTutTemp() {
    if (cv) cv->DissableCanvas();
    if (highlight) HideHighlight(*highlight).Forget();
}

engine::Task<void> LevelStartBoosterTutorial::HideTut() {
    if (isHideTutClicked) co_return;
    isHideTutClicked = true;
    engine::Ref<LevelStartBoosterTutorial> self(this);
    if (cv) cv->DissableCanvas();
    if (highlight) co_await HideHighlight(*highlight);
    if (!self) co_return;
    HideMaskTopBottom();
    AddressablesManager::ReleaseInstance(engine::Ref<engine::GameObject>(GetGameObject()));
}
