/*
 * Sets the level race button's dot and routes its click, both from LevelRaceManager's static race
 * state.
 */
#include "game/events/HomeBtnLevelRace.h"

#include "engine/scene/CloneMap.h"
#include "engine/scene/GameObject.h"
#include "game/events/LevelRaceManager.h"
#include "game/foundation/UiManager.h"

void HomeBtnLevelRace::RemapReferences(const engine::CloneMap& map) {
    map.Remap(redNoti);
}

void HomeBtnLevelRace::CheckIsStartRace() {
    if (engine::GameObject* dot = redNoti.Get())
        dot->SetActive(!LevelRaceManager::IsRaceStart() || LevelRaceManager::CheckNotStartNewSS());
}

void HomeBtnLevelRace::ClickThis() {
    // An existing race returns here even when no manager is alive to show it, so the start popup
    // can't open over a race.
    if (LevelRaceManager::IsRaceStart()) {
        if (LevelRaceManager* race = LevelRaceManager::instance.Get()) race->Show();
        return;
    }
    if (UiManager* ui = UiManager::instance.Get()) ui->LoadLevelRacePopUpUnlock().Forget();
}
