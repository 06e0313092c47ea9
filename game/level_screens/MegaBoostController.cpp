/*
 * Plays the level-start boosters as one coroutine: CheckUsingMegaBoost reads the free times, then
 * awaits ActiveBomb and ActiveMegaClock in turn. Each of those charges for its booster, loads its
 * template onto the board, tweens it in under the veil and hands over to the item's own component.
 * Objects can be destroyed while the sequence is suspended, so it tests its Refs again after each
 * wait before it touches members or transforms. OnEnable publishes a static entry point, which
 * looks the controller up only when it is called.
 */
#include "game/level_screens/MegaBoostController.h"

#include <exception>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/task/Awaitables.h"
#include "engine/tween/Tweens.h"
#include "game/foundation/AddressablesManager.h"
#include "game/foundation/Configs.h"
#include "game/foundation/SoundController.h"
#include "game/foundation/TutorialData.h"
#include "game/foundation/ZorvManager.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/ItemClock.h"
#include "game/gameplay/ItemRocket.h"
#include "game/gameplay/LevelHudLink.h"
#include "game/gameplay/MatchObject.h"
#include "game/gameplay/RocketModelItem.h"
#include "game/level_screens/BoostManager.h"
#include "game/level_screens/UIGameManager.h"

namespace {

constexpr float kMaskAlpha = 0.9f;

// A missing boost manager and a type without an entry both read as 0, that is, no free time
// running, so callers need no null check.
int FreeTimeOf(BoostType type) {
    const BoostManager* boosts = BoostManager::Instance();
    const BoostInfo* info = boosts ? boosts->GetBoost(type) : nullptr;
    return info ? info->GetCurrentFreeTime() : 0;
}

// Without an objectContext the item hangs under the session itself. With no session this throws,
// and the catch in CheckUsingMegaBoost ends the sequence.
engine::Transform& BoardContext() {
    GameManager* session = GameManager::instance.Get();
    if (!session) throw std::runtime_error("no level session to put the booster in");
    return session->objectContext ? *session->objectContext : session->GetTransform();
}

// The item as the board's own: its set-up (the board scale, the hovering body) runs at its first frame,
// before the flight places it.
engine::Task<void> SetUpItem(engine::GameObject& item) {
    MatchObject::Attach(item);
    co_await engine::NextFrame();
}

}  // namespace

void MegaBoostController::Awake() {
    // A later duplicate removes its whole game object, not just this component, and leaves
    // instance on the first.
    if (instance && instance.Get() != this) {
        engine::Destroy(GetGameObject());
        return;
    }
    instance = this;
}

void MegaBoostController::OnEnable() {
    // The hook is a static function, so it carries no pointer to this object; PlayLevelStart finds
    // the current controller through instance.
    LevelHudLink::levelStartBoosters = &MegaBoostController::PlayLevelStart;
}

engine::Task<void> MegaBoostController::PlayLevelStart(std::function<void()> done) {
    MegaBoostController* controller = instance.Get();
    // With no controller there is nothing to play, but done still runs so that whatever waits on
    // it goes on.
    if (!controller) {
        if (done) done();
        co_return;
    }
    co_await controller->CheckUsingMegaBoost(std::move(done));
}

void MegaBoostController::OnDisable() {
    LevelHudLink::levelStartBoosters = nullptr;
}

engine::Task<void> MegaBoostController::CheckUsingMegaBoost(std::function<void()> done) {
    engine::Ref<MegaBoostController> self(this);
    // Both times are read before either booster plays, and Charge later gets these same values.
    // Free time that runs out during the bomb's flight therefore still covers the clock.
    freeTimeBomb = FreeTimeOf(BoostType::Airplane);
    freeTimeMegaClock = FreeTimeOf(BoostType::MegaClock);
    // Only a booster picked by the player blocks input and waits the half second; one that plays
    // on free time alone starts at once.
    const bool chosen = Configs::isUseBomb || Configs::isUseMegaClock;
    try {
        if (chosen) {
            if (ZorvManager* overlay = ZorvManager::Instance.Get()) overlay->ShowBlockUI();
            co_await engine::Delay(500);
            if (!self) co_return;
        }
        if (Configs::isUseBomb || freeTimeBomb > 0) {
            // Cleared before the wait, so the choice is used up even if the load throws and does
            // not fire again on a later level.
            Configs::isUseBomb = false;
            co_await ActiveBomb();
            if (!self) co_return;
            // ActiveBomb returns when the rockets are launched, not when they are done, so this
            // gap keeps the clock from dropping in right on top of them. It also runs when no
            // clock follows, so done then comes 3 s later as well.
            co_await engine::Delay(3000);
            if (!self) co_return;
        }
        if (Configs::isUseMegaClock || freeTimeMegaClock > 0) {
            Configs::isUseMegaClock = false;
            co_await ActiveMegaClock();
            if (!self) co_return;
        }
    } catch (const std::exception& e) {
        // A template that did not load ends the sequence; the level still gets its input and music.
        engine::Log::Format("MegaBoostController: the level-start boosters stopped: {}", e.what());
        if (!self) co_return;
        // A step that threw may already have raised the veil, which would otherwise stay over the
        // board.
        if (mask) mask->GetGameObject().SetActive(false);
    }
    // Reached after a normal run and after a caught failure alike, and called even when nothing
    // was blocked above.
    if (ZorvManager* overlay = ZorvManager::Instance.Get()) overlay->HideBlockUI();
    if (done) done();
}

// The one-time free use is tested first, so a first use marks it spent even while timed free use
// is running. After that, 40 free seconds take nothing and 0 takes one from the stock.
void MegaBoostController::Charge(BoostType type, int freeSeconds) {
    BoostManager* boosts = BoostManager::Instance();
    const BoostInfo* info = boosts ? boosts->GetBoost(type) : nullptr;
    if (!info) return;
    if (!info->IsUsedFree()) {
        info->SetIsUsedFree(true);
        return;
    }
    if (freeSeconds <= 0) boosts->AddBoost(type, -1);
}

void MegaBoostController::FadeMask(float alpha, float duration) {
    engine::SpriteRenderer* veil = mask.Get();
    if (!veil) return;
    // The tween can outlive the veil, so its callbacks hold a Ref: once the veil is gone, reads
    // give a default colour and writes are dropped.
    engine::Ref<engine::SpriteRenderer> ref(veil);
    engine::Tweens::ToAlpha(
        *veil, [ref] { return ref ? ref->GetColor() : engine::Color{}; },
        [ref](engine::Color c) {
            if (ref) ref->SetColor(c);
        },
        alpha, duration);
}

engine::Task<void> MegaBoostController::ActiveBomb() {
    engine::Ref<MegaBoostController> self(this);
    Charge(BoostType::Airplane, freeTimeBomb);
    // Also where its tutorial shows, so the bomb's tutorial ends once played through.
    if ((Configs::LevelIndex == 5 || Configs::LevelIndex == 10) && !TutorialData::IsFinishTutLevel11)
        TutorialData::IsFinishTutLevel11 = true;

    engine::Ref<engine::GameObject> bomb =
        co_await AddressablesManager::InstantiateGameObjectWithParent(BombAddress, BoardContext());
    if (!self || !bomb) co_return;
    co_await SetUpItem(*bomb);
    if (!self || !bomb) co_return;
    // This reference is kept across the waits below, so it may be used only after bomb has been
    // tested again.
    engine::Transform& t = bomb->GetTransform();
    t.SetPosition({-5, 8, -10});
    t.SetEulerAngles({30, 30, 30});
    if (mask) {
        mask->GetGameObject().SetActive(true);
        FadeMask(kMaskAlpha, 0.25f);
    }
    if (SoundController* sound = SoundController::instance.Get())
        sound->LoadAddressableSFX(SfxClip::sfx_boosters_airplane).Forget();

    co_await engine::Delay(250);
    if (!self || !bomb) co_return;
    // The move ends after 0.75 s; the growth starts 0.2 s late and ends at 0.95 s. Both fit in the
    // 1000 ms wait, so the shrink to 1.15 does not compete with a running scale tween.
    engine::Tweens::MoveX(t, 0, 0.75f);
    engine::Tweens::MoveZ(t, 0, 0.75f).SetEase(engine::Ease::OutBack, 1);
    engine::Tweens::Scale(t, 1.5f, 0.75f).SetDelay(0.2f);
    if (RocketModelItem* model = bomb->GetComponentInChildren<RocketModelItem>()) model->ActiveAnimation();

    co_await engine::Delay(1000);
    if (!self || !bomb) co_return;
    engine::Tweens::Scale(t, 1.15f, 0.2f);
    FadeMask(0, 0.2f);
    ItemRocket* rockets = bomb->GetComponent<ItemRocket>();
    if (!rockets) rockets = &bomb->AddComponent<ItemRocket>();
    // Not awaited: the rockets carry on by themselves while this method finishes.
    rockets->Active(BombRockets, true).Forget();
    // The veil goes in this same step; its fade has nothing left to show.
    if (mask) mask->GetGameObject().SetActive(false);
}

engine::Task<void> MegaBoostController::ActiveMegaClock() {
    engine::Ref<MegaBoostController> self(this);
    Charge(BoostType::MegaClock, freeTimeMegaClock);
    if (Configs::LevelIndex == 12 && !TutorialData::IsFinishTutLevel13)
        TutorialData::IsFinishTutLevel13 = true;

    engine::Ref<engine::GameObject> clock =
        co_await AddressablesManager::InstantiateGameObjectWithParent(ClockAddress, BoardContext());
    if (!self || !clock) co_return;
    co_await SetUpItem(*clock);
    if (!self || !clock) co_return;
    engine::Transform& t = clock->GetTransform();
    t.SetPosition({0, 7, 10});
    // Zero scale hides the clock until the growth tween starts. It is set after SetUpItem because
    // that set-up applies a scale of its own.
    t.SetLocalScale(engine::Vector3::Zero());
    t.SetEulerAngles({-90, -90, -90});
    if (mask) {
        mask->GetGameObject().SetActive(true);
        FadeMask(kMaskAlpha, 0.35f);
    }
    co_await engine::Delay(350);
    if (!self || !clock) co_return;

    engine::Tweens::Scale(t, 1.25f, 0.55f);
    engine::Tweens::MoveX(t, 0, 0.55f);
    engine::Tweens::MoveZ(t, 0, 0.55f).SetEase(engine::Ease::OutBack, 2);
    co_await engine::Delay(650);
    if (!self || !clock) co_return;

    // The 650 ms wait outlasts the 0.55 s tweens by 0.1 s; whatever is still attached to the
    // transform is dropped before ItemClock takes over.
    engine::Tweens::Kill(t);
    FadeMask(0, 0.35f);
    // The seconds are added before the item's step is awaited, so they count even if this
    // controller is gone when that step ends.
    if (UIGameManager* ui = UIGameManager::instance.Get()) ui->rootCountdownTime += MegaClockSeconds;
    ItemClock* item = clock->GetComponent<ItemClock>();
    if (!item) item = &clock->AddComponent<ItemClock>();
    // Unlike the rockets this is awaited, so the veil is switched off only once the clock has
    // finished.
    co_await item->Active(MegaClockSeconds);
    if (!self) co_return;
    if (mask) mask->GetGameObject().SetActive(false);
}
