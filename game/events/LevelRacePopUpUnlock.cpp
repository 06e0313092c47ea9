/*
 * Builds the race offer popup in code and runs its two ways in. Start reads the stored free-start
 * flag and shows either the free button or the advert button. The free click sets that flag and
 * goes straight to ShowLevelRace, while the advert click gets there only through the reward
 * callback. ShowLevelRace opens the race and closes the popup.
 */
#include "game/events/LevelRacePopUpUnlock.h"

#include "engine/assets/AssetSystem.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/CloneMap.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/economy/LifeManager.h"
#include "game/events/LevelRaceManager.h"
#include "game/foundation/Configs.h"
#include "game/foundation/PopUpAnimation.h"
#include "game/foundation/PopUpShell.h"
#include "game/foundation/TGlobal.h"
#include "game/foundation/UiSprites.h"
#include "game/services/EventData_AdInteraction.h"
#include "game/services/IronSourceController.h"
#include "game/story/StoriesManager.h"

void LevelRacePopUpUnlock::RemapReferences(const engine::CloneMap& map) {
    map.Remap(btnWatchAds);
    map.Remap(btnStart);
    map.Remap(txtDescription);
    map.Remap(popUp);
}

void LevelRacePopUpUnlock::Start() {
    if (engine::Text* text = txtDescription.Get()) {
        std::string description = TGlobal::GetLocalizedString("Events", "beat_xxx_levels");
        // The translated text carries XXX where the level count goes; with a maximum of 30 it
        // becomes "30". A translation without the mark is shown as it is.
        if (const auto at = description.find("XXX"); at != std::string::npos)
            description.replace(at, 3, std::to_string(Configs::LevelRaceMaxProgress));
        text->SetText(description);
    }
    // A missing key reads as 0, so a new player gets the free start.
    const bool freeUsed = engine::Prefs::GetInt(FreeKey, 0) == 1;
    if (engine::GameObject* ad = btnWatchAds.Get()) ad->SetActive(freeUsed);
    if (engine::GameObject* start = btnStart.Get()) start->SetActive(!freeUsed);
}

void LevelRacePopUpUnlock::StartLevelRaceFreeClick() {
    // The free start counts as used from the click on, before the race is shown.
    engine::Prefs::SetInt(FreeKey, 1);
    ShowLevelRace();
}

void LevelRacePopUpUnlock::WatchAdsClick() {
    IronSourceController* ads = IronSourceController::instance.Get();
    if (!ads) return;
    EventData_AdInteraction record;
    record.Placement = TrackingPlacement::start_level_race;
    record.Ad_format = ad_format::Rewarded_value;
    // The record's lives and story keep their defaults when the matching manager is absent; the
    // advert is still requested.
    if (LifeManager* lives = LifeManager::Instance.Get()) record.num_lives = lives->currentEnergy;
    if (StoriesManager* stories = StoriesManager::Instance.Get())
        record.story = stories->GetCurrentChapter().chapter_name;
    // The popup may be closed before the advert reports back, so the callback holds a Ref and does
    // nothing once the popup is gone.
    engine::Ref<LevelRacePopUpUnlock> self(this);
    ads->ShowReward(record, [self] {
        if (self) self->ShowLevelRace();
    });
}

void LevelRacePopUpUnlock::ShowLevelRace() {
    if (LevelRaceManager* race = LevelRaceManager::instance.Get()) race->Show();
    // The popup closes even when there is no race manager to show a race.
    if (PopUpAnimation* animation = popUp.Get()) animation->ClosePopUp(true);
}

// Needs a current AssetSystem; without one nothing is registered. The builder lambda captures
// nothing and makes a whole new popup on each call.
void LevelRacePopUpUnlock::RegisterPrefab() {
    engine::AssetSystem* assets = engine::AssetSystem::Current();
    if (!assets) return;
    assets->Catalog().RegisterPrefab(kAddress, [] {
        PopUpShell shell = PopUpShell::Build("LevelRacePopUpUnlock", "", {860, 760});
        engine::GameObject& root = *shell.root;
        auto& popup = root.AddComponent<LevelRacePopUpUnlock>();
        // ShowLevelRace closes the popup through this reference, so it must be set here.
        popup.popUp = *shell.animation;
        engine::Transform& body = shell.body->GetTransform();
        PopUpShell::Image("Flag", body, UiSprites::Star, {0, 120}, {200, 200});
        engine::Text& description = PopUpShell::Label("TxtDescription", body, "", {0, -60}, {720, 120}, 46,
                                                      engine::Color{0.35f, 0.19f, 0.09f});
        description.SetWordWrapping(true);
        popup.txtDescription = description;
        // Both buttons sit at the same position, which works because Start leaves exactly one of
        // them active.
        engine::Button& start =
            PopUpShell::PillButton("BtnStart", body, UiSprites::ButtonGreen,
                                   TGlobal::GetLocalizedString("Zorv", "play"), {0, -240}, {400, 130});
        engine::Button& ad =
            PopUpShell::PillButton("BtnWatchAds", body, UiSprites::ButtonBlue,
                                   TGlobal::GetLocalizedString("Zorv", "watch"), {0, -240}, {400, 130});
        popup.btnStart = start.GetGameObject();
        popup.btnWatchAds = ad.GetGameObject();
        engine::Ref<LevelRacePopUpUnlock> self(popup);
        (void)start.OnClick().Add([self] {
            if (self) self->StartLevelRaceFreeClick();
        });
        (void)ad.OnClick().Add([self] {
            if (self) self->WatchAdsClick();
        });
        // The raw pointer is used only after self is checked, so a click that comes after the
        // popup's end does not touch a dead animation.
        PopUpAnimation* animation = shell.animation;
        (void)shell.close->OnClick().Add([animation, self] {
            if (self) animation->ClosePopUp(true);
        });
        // root is a member of shell, so it is not moved on return by itself; the explicit move
        // hands ownership to the caller.
        return std::move(shell.root);
    });
}
