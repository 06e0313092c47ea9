/*
 * Carries out the boosters of a level. At the start it hands each button its entry from the
 * booster data; later the buttons call the Use methods, having checked stock and state themselves,
 * and do the charging. Magnet and undo work on the objects and the bar, the fan pushes the pieces
 * about, and the freeze is a long coroutine that holds isFreeze while it counts down. isPauseGame
 * is shared with the buttons and stops that countdown.
 */
#include "game/level_screens/BoostController.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/Rigidbody.h"
#include "engine/task/Awaitables.h"
#include "game/foundation/SoundController.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/MatchObject.h"
#include "game/gameplay/UnderBoxController.h"
#include "game/level_screens/BoostButton.h"
#include "game/level_screens/BoostManager.h"
#include "game/level_screens/FreezePanel.h"
#include "game/level_screens/UIGameManager.h"

namespace {

void PlayBoosterSound(SfxClip clip) {
    if (SoundController* sound = SoundController::instance.Get()) sound->LoadAddressableSFX(clip).Forget();
}

// On the board, untouched, in no slot and not taken by a rocket.
MatchObject* FirstFreeObject(const GameManager& manager, const std::string& type) {
    for (const auto& m : manager.matchObjects)
        if (m && m->GetGameObject().IsActiveInHierarchy() && m->type == type && !m->planeBox && !m->clicked &&
            !m->isDestroying)
            return m.Get();
    return nullptr;
}

}  // namespace

void BoostController::Awake() {
    // A second controller removes its own object and leaves the first in charge; Start and
    // OnDestroy repeat the test so that the duplicate neither sets up buttons nor ends a running
    // freeze.
    if (instance && instance.Get() != this) {
        engine::Destroy(GetGameObject());
        return;
    }
    instance = this;
}

void BoostController::Start() {
    if (instance.Get() == this) InitData();
}

void BoostController::OnDestroy() {
    // A freeze ends with its level.
    if (instance.Get() == this && (isFreeze || freezeStarting)) isFreeze = false;
}

void BoostController::InitData() {
    BoostManager* boosts = BoostManager::Instance();
    for (const auto& ref : boostButtons) {
        BoostButton* b = ref.Get();
        if (!b) continue;
        const BoostInfo* entry = nullptr;
        // Entries are matched by the enum's name, so boost_name in the data must be spelled like
        // it. The first match wins, and a button without an entry is hidden.
        if (boosts)
            for (const BoostInfo& info : boosts->boostData.boost)
                if (info.boost_name == EnumName(b->boostType)) {
                    entry = &info;
                    break;
                }
        if (entry)
            b->InitData(*entry);
        else
            b->GetGameObject().SetActive(false);
    }
}

// Undo needs something in the bar, a level still running and no other booster at work.
bool BoostController::CanUndoObject() const {
    const UnderBoxController* bar = UnderBoxController::instance.Get();
    return bar && !bar->listMatchObject.empty() && !GameFlags::isEndGame && !IsUsingBoost();
}

void BoostController::UseUndo() {
    if (UnderBoxController* bar = UnderBoxController::instance.Get()) bar->UndoObject();
}

void BoostController::PauseGame() {
    isPauseGame = true;
}

void BoostController::ResuneGame() {
    // Without a GameManager only the hint is left out; the pause is still lifted.
    if (GameManager* manager = GameManager::instance.Get()) manager->ShowHintObject();
    isPauseGame = false;
}

// Picks one type and sends enough free pieces of it to the bar to make three. The bar's contents
// come first; otherwise the first goal with a count left decides. With neither, only the closing
// wait remains.
engine::Task<void> BoostController::UseMagnet() {
    engine::Ref<BoostController> self(this);
    GameManager* manager = GameManager::instance.Get();
    UnderBoxController* bar = UnderBoxController::instance.Get();
    if (!manager || !bar) co_return;
    engine::Ref<GameManager> session(manager);
    engine::Ref<UnderBoxController> barRef(bar);
    manager->Event_AddNameBoosterUse("Magnet");
    PlayBoosterSound(SfxClip::sfx_boosters_magnet);

    // A needed type already in the bar is completed first.
    std::string type;
    bool fromBar = false;
    for (const auto& entry : bar->listMatchObject)
        if (entry && manager->CheckObjectNeedInTarget(*entry)) {
            type = entry->type;
            fromBar = true;
            break;
        }
    if (!fromBar)
        for (const MatchObjectData& goal : manager->targetObjects)
            if (goal.count > 0) {
                type = goal.icon;
                break;
            }
    if (!type.empty()) {
        // With two of the type already in the bar one piece is fetched, with none three; a full
        // set gives 0 and the loop is skipped.
        const int objNeed = 3 - bar->GetCountAvailableObject(type);
        for (int i = 0; i < objNeed; ++i) {
            if (!session) co_return;
            // Searched anew on each pass, because pieces can go during the wait. It relies on
            // ClickMoveToBox marking the piece as taken, or the same one would be found again.
            MatchObject* m = FirstFreeObject(*session, type);
            if (m)
                m->ClickMoveToBox(false);
            else if (fromBar)
                engine::Log::Write("Not found");
            if (m || fromBar) co_await engine::Delay(50);
        }
    }
    co_await engine::Delay(200);
}

engine::Task<void> BoostController::UseFan() {
    GameManager* manager = GameManager::instance.Get();
    if (!manager) co_return;
    manager->Event_AddNameBoosterUse("Fan");
    PlayBoosterSound(SfxClip::sfx_boosters_fan);
    const float f = shuffleForce;
    for (const auto* list : {&manager->matchObjects, &manager->specialObjects})
        for (const auto& m : *list) {
            // Pieces already clicked are left alone, so the push does not disturb their way to the
            // bar.
            if (!m || !m->GetGameObject().IsActiveInHierarchy() || m->clicked) continue;
            engine::Rigidbody* body = m->rigidbody.Get();
            if (!body) continue;
            const float x = engine::Random::Range(-f, f);
            // The upward part has a lower bound, so each piece is lifted. With a force of 3, y
            // lies between 2 and 3 while x and z range from -3 to 3.
            const float y = engine::Random::Range(f / 1.5f, f);
            const float z = engine::Random::Range(-f, f);
            body->AddForce({x, y, z}, engine::ForceMode::Impulse);
        }
    co_return;
}

engine::Task<void> BoostController::UseFreeze() {
    if (GameFlags::isEndGame || IsFreezeRunning()) co_return;
    engine::Ref<BoostController> self(this);
    // Covers the time the panel takes to load, when isFreeze is not yet set; OnDestroy looks at
    // both flags.
    freezeStarting = true;
    if (GameManager* manager = GameManager::instance.Get()) manager->Event_AddNameBoosterUse("Freeze");
    engine::Ref<engine::GameObject> panel;
    if (UIGameManager* ui = UIGameManager::instance.Get()) {
        try {
            panel = co_await ui->InstiatePanelToMainCanvas(FreezePanelAddress);
        } catch (const std::exception&) {
            // The loader logged it; the countdown still freezes, without its frost.
        }
    }
    if (!self) co_return;
    // Stays empty when loading failed, and the end of the freeze then has no panel to hide.
    freezePanel =
        panel ? engine::Ref<FreezePanel>(panel->GetComponent<FreezePanel>()) : engine::Ref<FreezePanel>();
    isFreeze = true;
    freezeStarting = false;

    // freezeTime is in seconds: 10 becomes 10000 and gives ten passes of one second.
    int finalTime = freezeTime * 1000;
    while (finalTime > 0) {
        finalTime -= 1000;
        co_await engine::Delay(1000);
        if (!self) co_return;
        // Pauses are looked at between seconds: the delay under way runs out, then the countdown
        // holds. This also applies after the last second, so the countdown does not end a freeze
        // during a pause.
        while (isPauseGame || (UIGameManager::instance && UIGameManager::instance->isShowUIRemoveAds)) {
            co_await engine::NextFrame();
            if (!self) co_return;
        }
    }
    isFreeze = false;
    if (FreezePanel* p = freezePanel.Get()) p->HideEffect();
}
