/*
 * Announces a booster that becomes available at the coming level and, on the get tap, flies its
 * icon to the play button. ShowForComingLevel looks the booster up and Open has UiManager bring up
 * the popup; InitAndShow fills in the texts and icon. The tap runs GetClick and then GetBoost,
 * which plays the flight, passes control to MenuCrownChallenge and closes the popup. The home flow
 * waits for that hand-over, so Open makes it as well when the popup fails to appear.
 */
#include "game/events/BoosterUnlockCanvas.h"

#include <exception>

#include "engine/assets/AssetSystem.h"
#include "engine/core/Log.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"
#include "game/events/MenuCrownChallenge.h"
#include "game/events/RewardItemBase.h"
#include "game/foundation/AddressablesManager.h"
#include "game/foundation/Configs.h"
#include "game/foundation/DestinationOfFlyObject.h"
#include "game/foundation/LanguageLoader.h"
#include "game/foundation/PopUpShell.h"
#include "game/foundation/SoundController.h"
#include "game/foundation/TGlobal.h"
#include "game/foundation/UiManager.h"
#include "game/foundation/VibrationController.h"
#include "game/foundation/ZorvManager.h"
#include "game/level_screens/BoostIcon.h"
#include "game/level_screens/BoostManager.h"

void BoosterUnlockCanvas::InitAndShow(const BoostInfo& boostInfo) {
    // Widgets are tested one by one, so a template without some of them still works. The name is
    // shown as stored, the description is a key to be translated, and a default_number of 3 reads
    // "x3".
    if (txtBoosterName) txtBoosterName->SetText(boostInfo.boost_name);
    if (txtBoosterDescription)
        txtBoosterDescription->SetText(LanguageLoader::GetLocalizeString(boostInfo.language_description));
    if (txtBoosterAmount) txtBoosterAmount->SetText("x" + std::to_string(boostInfo.default_number));
    if (imgBoosterIcon) UiSprites::Apply(*imgBoosterIcon, BoostIcon(boostInfo.boostType()));
    if (btnGet)
        if (auto* label = btnGet->GetGameObject().GetComponentInChildren<engine::Text>())
            label->SetText(TGlobal::GetLocalizedString("Zorv", "claim"));
    // The after-win flow blocks input until its crown step; this popup is that step's to answer.
    if (ZorvManager* overlay = ZorvManager::Instance.Get()) overlay->HideBlockUI();
}

void BoosterUnlockCanvas::GetClick() {
    // The flag is never cleared: a second tap during the flight would otherwise start another
    // flight and hand over to the crown step twice.
    if (isGetClick) return;
    isGetClick = true;
    GetBoost().Forget();
}

engine::Task<void> BoosterUnlockCanvas::GetBoost() {
    engine::Ref<BoosterUnlockCanvas> self(this);
    // The hook may be unset or return null. Then the icon shrinks and fades where it is and there
    // is no landing effect, but the hand-over still follows.
    engine::Transform* target =
        RewardItemBase::playButtonTarget ? RewardItemBase::playButtonTarget() : nullptr;
    if (engine::UiImage* icon = imgBoosterIcon.Get()) {
        // Out of the body, so that the body's fade leaves it on screen.
        icon->GetTransform().SetParent(&GetTransform(), true);
        if (main) engine::UiTweens::Fade(*main, 0, 0.2f);
        if (bg) engine::UiTweens::Fade(*bg, 0, 0.2f);
        // The icon begins to fade at 0.43 s, just before its 0.45 s flight lands, so it is visible
        // nearly all the way.
        engine::UiTweens::Fade(*icon, 0, 0.15f).SetDelay(0.43f);
        if (txtBoosterAmount) engine::UiTweens::Fade(*txtBoosterAmount, 0, 0.15f).SetDelay(0.43f);
        engine::Tweens::Scale(icon->GetTransform(), 0.35f, 0.45f).SetEase(engine::Ease::InBack, 6);
        if (SoundController* sound = SoundController::instance.Get())
            sound->LoadAddressableSFX(SfxClip::sfx_boosters_bounce).Forget();
        // Without a target the icon moves to its own position, which keeps the 0.45 s wait and so
        // the timing of the steps below.
        const engine::Vector3 to = target ? target->GetPosition() : icon->GetTransform().GetPosition();
        co_await engine::Tweens::Move(icon->GetTransform(), to, 0.45f)
            .SetEase(engine::Ease::InBack, 4)
            .AwaitCompletion();
        // The popup may have been destroyed during the flight; nothing below may touch its members
        // then.
        if (!self) co_return;
    }
    if (target)
        if (auto* landing = target->GetGameObject().GetComponent<DestinationOfFlyObject>())
            landing->Explosion();
    VibrationController::Haptic();
    // Called before the popup is closed or released, and independent of its members, so the next
    // step does not hang on how the closing goes.
    MenuCrownChallenge::CheckUnlockCrownChallenge().Forget();
    if (PopUpAnimation* animation = popUp.Get())
        animation->ClosePopUp(true);
    else
        AddressablesManager::ReleaseInstance(engine::Ref<engine::GameObject>(GetGameObject()));
}

// Returns false when there is nothing to show or no UiManager to show it. True means that opening
// has begun, not that it succeeded; Open deals with a failure. With LevelIndex 9 the lookup asks
// for level 10.
bool BoosterUnlockCanvas::ShowForComingLevel() {
    BoostManager* boosts = BoostManager::Instance();
    const BoostInfo* info = boosts ? boosts->GetBoostAndActiveAtLevel(Configs::LevelIndex + 1) : nullptr;
    if (!info || !UiManager::instance) return false;
    Open(*info).Forget();
    return true;
}

// The info is copied into the coroutine, so it stays valid through the wait and in the catch
// whatever happens to the pointer it came from. UiManager is used untested here because
// ShowForComingLevel has checked it.
engine::Task<void> BoosterUnlockCanvas::Open(BoostInfo boostInfo) {
    try {
        co_await UiManager::instance->UnlockNewBoostCanvas<BoosterUnlockCanvas>(boostInfo);
    } catch (const std::exception& e) {
        // The home flow waits for this popup's hand-back: it must not wait for a popup that never came.
        engine::Log::Format("BoosterUnlockCanvas: the unlock of {} was not shown: {}", boostInfo.boost_name,
                            e.what());
        MenuCrownChallenge::CheckUnlockCrownChallenge().Forget();
    }
}

void BoosterUnlockCanvas::RegisterPrefab() {
    engine::AssetSystem* assets = engine::AssetSystem::Current();
    if (!assets) return;
    assets->Catalog().RegisterPrefab(Address, [] {
        PopUpShell shell = PopUpShell::Build("UnlockBoostCanvas", "", {860, 900});
        engine::GameObject& root = *shell.root;
        auto& popup = root.AddComponent<BoosterUnlockCanvas>();
        popup.popUp = *shell.animation;
        popup.bg = shell.animation->background;
        // One group on the body lets GetBoost fade everything inside it with a single tween; the
        // backdrop lies outside and is faded separately through bg.
        popup.main = shell.body->GetGameObject().AddComponent<engine::CanvasGroup>();
        popup.txtBoosterName = *shell.title;
        // Nothing to close: the get tap is the only way on.
        shell.close->GetGameObject().SetActive(false);
        engine::Transform& body = shell.body->GetTransform();
        const engine::Color ink{0.35f, 0.19f, 0.09f};
        // The magnet is just the initial picture, and the labels start empty; InitAndShow puts in
        // the actual booster.
        popup.imgBoosterIcon =
            PopUpShell::Image("imgBoosterIcon", body, UiSprites::Magnet, {0, 170}, {280, 280});
        popup.txtBoosterAmount = PopUpShell::Label("txtBoosterAmount", body, "", {150, 60}, {180, 100}, 72);
        popup.txtBoosterDescription =
            PopUpShell::Label("txtBoosterDescription", body, "", {0, -90}, {760, 90}, 44, ink);
        engine::Button& get =
            PopUpShell::PillButton("btnGet", body, UiSprites::ButtonGreen, "", {0, -270}, {460, 150});
        popup.btnGet = get;
        // The handler tests this Ref, so a tap that arrives after the popup is destroyed does
        // nothing.
        engine::Ref<BoosterUnlockCanvas> self(popup);
        (void)get.OnClick().Add([self] {
            if (self) self->GetClick();
        });
        return std::move(shell.root);
    });
}
