/*
 * Shows the state of one booster and turns a tap into its use. BoostController calls InitData,
 * which locks or unlocks the button by level; afterwards BoostManager's count event keeps the
 * number and the add badge current. A tap runs UseBoostAsync, which either asks for a purchase,
 * refuses, or starts the effect in BoostController and then calls Charge. The effects themselves
 * know nothing of the price, so each successful path has to reach Charge exactly once.
 */
#include "game/level_screens/BoostButton.h"

#include "engine/l10n/Localization.h"
#include "engine/math/Color.h"
#include "engine/scene/Transform.h"
#include "engine/task/Awaitables.h"
#include "game/foundation/Configs.h"
#include "game/foundation/LanguageLoader.h"
#include "game/foundation/TGlobal.h"
#include "game/gameplay/GameFlags.h"
#include "game/gameplay/TutorialLink.h"
#include "game/level_screens/BoostController.h"
#include "game/level_screens/BoostManager.h"
#include "game/level_screens/BoostVfxManager.h"
#include "game/level_screens/UIGameManager.h"

// The handlers capture the raw this pointer, so each subscription made here needs its removal in
// OnDisable.
void BoostButton::OnEnable() {
    if (BoostManager* boosts = BoostManager::Instance())
        countChanged = boosts->OnChangeCount.Add([this](BoostType t) { CheckChangeCount(t); });
    if (engine::Button* b = button.Get()) clicked = b->OnClick().Add([this] { UseBoostClick(); });
    // The badge's word follows a language that arrives or changes during the level.
    if (engine::Localization* l10n = engine::Localization::Current())
        localeChanged = l10n->selectedLocaleChanged.Add([this] { ShowFreeText(); });
    ShowFreeText();
}

void BoostButton::ShowFreeText() {
    engine::Localization* l10n = engine::Localization::Current();
    // Skipped until the texts are ready; the locale event calls this again later.
    if (txtFree && l10n && l10n->IsReady()) txtFree->SetText(TGlobal::GetLocalizedString("Zorv", "free"));
}

void BoostButton::OnDisable() {
    if (BoostManager* boosts = BoostManager::Instance()) boosts->OnChangeCount.Remove(countChanged);
    if (engine::Button* b = button.Get()) b->OnClick().Remove(clicked);
    if (engine::Localization* l10n = engine::Localization::Current())
        l10n->selectedLocaleChanged.Remove(localeChanged);
}

void BoostButton::InitData(const BoostInfo& info) {
    boostInfo = info;
    // LevelIndex counts from 0. With level_unlock 5, index 3 is level 4 and stays locked, while
    // index 4 is level 5 and opens.
    if (Configs::LevelIndex + 1 < boostInfo.level_unlock) {
        SetLock(boostInfo.level_unlock);
        return;
    }
    // SetUnlock shows the count whatever its value, so CheckOutValue has to follow to swap it for
    // the add badge at 0.
    SetUnlock();
    CheckOutValue();
}

void BoostButton::SetLock(int lv) {
    if (free) free->SetActive(false);
    const float grey = 108.0f / 255.0f;
    if (imgIcon) imgIcon->SetColor(engine::Color{grey, grey, grey, 1});
    isUnlock = false;
    if (lockPack) lockPack->SetActive(true);
    if (countPack) countPack->SetActive(false);
    if (btnAdd) btnAdd->SetActive(false);
    if (txtLevelUnlock) txtLevelUnlock->SetText("Lv." + std::to_string(lv));
}

void BoostButton::SetUnlock() {
    if (free) free->SetActive(!boostInfo.IsUsedFree());
    if (imgIcon) imgIcon->SetColor(engine::Color::White());
    isUnlock = true;
    if (lockPack) lockPack->SetActive(false);
    if (countPack) countPack->SetActive(true);
    UpdateCountText();
}

void BoostButton::UpdateCountText() {
    BoostManager* boosts = BoostManager::Instance();
    if (txtCount && boosts) txtCount->SetText(std::to_string(boosts->GetBoostAmount(boostType)));
}

void BoostButton::CheckOutValue() {
    BoostManager* boosts = BoostManager::Instance();
    // A missing BoostManager counts as an empty stock, which shows the add badge.
    const bool has = boosts && boosts->GetBoostAmount(boostType) > 0;
    if (countPack) countPack->SetActive(has);
    if (btnAdd) btnAdd->SetActive(!has);
}

void BoostButton::CheckChangeCount(BoostType type) {
    // The event reports changes of other boosters too.
    if (type != boostType) return;
    UpdateCountText();
    CheckOutValue();
}

void BoostButton::AddCount(int value) {
    if (BoostManager* boosts = BoostManager::Instance()) boosts->AddBoost(boostType, value);
    UpdateCountText();
    CheckOutValue();
}

std::string BoostButton::GetBoostDescription() const {
    return LanguageLoader::GetLocalizeString(boostInfo.language_description);
}

void BoostButton::UseBoostClick() {
    UseBoostAsync().Forget();
}

// Reopens the button 750 ms after the tap, whatever the tap led to. That outlasts the 190 and 250
// ms waits below, so a second tap cannot enter while the first still waits for its effect.
engine::Task<void> BoostButton::ReleaseTapGuard() {
    engine::Ref<BoostButton> self(this);
    co_await engine::Delay(TapGuardMs);
    if (self) spamClick = false;
}

engine::Task<void> BoostButton::UseBoostAsync() {
    if (!isUnlock || GameFlags::isEndGame || spamClick) co_return;
    // Set before the first wait and before the stock is checked, so a tap that is refused or opens
    // the purchase popup also holds the guard.
    spamClick = true;
    ReleaseTapGuard().Forget();
    BoostController* controller = BoostController::instance.Get();
    BoostManager* boosts = BoostManager::Instance();
    if (!controller || !boosts) co_return;

    if (boosts->GetBoostAmount(boostType) <= 0) {
        // The controller remembers which button asked. The level stays paused until the flag is
        // cleared, as BoostController::ResuneGame does.
        controller->currentBoostButton = this;
        BoostController::isPauseGame = true;
        if (UIGameManager* ui = UIGameManager::instance.Get(); ui && !ui->IsPurchaseBoosterOpen())
            ui->ShowPurchaseBooster(boostInfo);
        co_return;
    }

    if (TutorialLink::boostUse) TutorialLink::boostUse();
    engine::Ref<BoostButton> self(this);
    // In each case co_return means the booster was refused and costs nothing, while break means it
    // was used and goes on to Charge.
    switch (boostType) {
        case BoostType::Magnet: {
            if (GameFlags::isEndGame || controller->IsUsingBoost()) co_return;
            if (BoostVfxManager* vfx = BoostVfxManager::Instance()) vfx->ShowMagnetVfx();
            // Gives the magnet picture a head start. The level can be left meanwhile, so the
            // button and the controller are looked up afresh instead of using the earlier pointer.
            co_await engine::Delay(190);
            if (!self || !BoostController::instance) co_return;
            BoostController::instance->UseMagnet().Forget();
            break;
        }
        case BoostType::Undo:
            if (!controller->CanUndoObject()) co_return;
            controller->UseUndo();
            break;
        case BoostType::Freeze:
            if (controller->IsFreezeRunning()) co_return;
            // Not awaited: the freeze lasts many seconds, and the charge must not wait for its
            // end.
            controller->UseFreeze().Forget();
            break;
        case BoostType::Fan: {
            if (GameFlags::isEndGame || controller->IsUsingBoost()) co_return;
            if (BoostVfxManager* vfx = BoostVfxManager::Instance()) vfx->ShowFanVfx();
            co_await engine::Delay(250);
            if (!self || !BoostController::instance) co_return;
            BoostController::instance->UseFan().Forget();
            break;
        }
        default:
            co_return;  // the level-start boosters have no button here
    }
    Charge();
}

// The first use only spends the free one: with 3 in stock the badge goes and the count stays 3.
// The next use takes it to 2.
void BoostButton::Charge() {
    if (boostInfo.IsUsedFree()) {
        if (BoostManager* boosts = BoostManager::Instance()) boosts->AddBoost(boostType, -1);
        UpdateCountText();
        CheckOutValue();
        return;
    }
    boostInfo.SetIsUsedFree(true);
    SetUnlock();
}
