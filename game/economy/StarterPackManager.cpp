/*
 * Loads the starter-pack offer, decides whether it has started and counts it down. InitStarterPack
 * waits for the remote configuration, reads the record, fixes the start time in the preferences
 * and launches CountDown. The end of the offer is one flag in Configs, set by an expired start, by
 * the countdown or by a granted pack, and read by IsOfferRunning.
 */
#include "game/economy/StarterPackManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/task/Awaitables.h"
#include "game/economy/OfferFileLoad.h"
#include "game/economy/OfferRewards.h"
#include "game/foundation/Configs.h"
#include "game/foundation/DatetimeController.h"
#include "game/foundation/FirebaseController.h"
#include "game/foundation/TGlobal.h"

void StarterPackManager::Awake() {
    if (!instance)
        instance = this;
    else if (instance.Get() != this)
        engine::Destroy(GetGameObject());
}

engine::Task<void> StarterPackManager::InitStarterPack() {
    engine::Ref<StarterPackManager> self(this);
    const bool configured = co_await FirebaseController::WaitUntilConfigured();
    // The object may be destroyed during a wait, so self is tested after each one before members
    // are used.
    if (!self) co_return;
    const FirebaseController* remote = FirebaseController::instance.Get();
    // Named: g++ 12 mishandles temporaries made inside a co_await expression.
    std::string text = configured && remote ? remote->starterPackData : std::string();
    std::optional<StarterPackData> data = co_await LoadOfferFile<StarterPackData>(
        std::move(text), FirebaseController::STARTER_PACK, kAddress, &ParseStarterPack);
    if (!self) co_return;
    if (data) starterPackData = std::move(*data);

    const std::int64_t now = TGlobal::GetUnixTime();
    if (!engine::Prefs::HasKey(FirstActiveKey)) {
        const int days = DatetimeController::GetDaysPassed();
        engine::Log::Format("Days: {}", days);
        // On day 0 nothing is saved, so a later run asks again. Once the key is written, the day
        // count no longer matters.
        if (days == 0) {
            isShowStarterPack = false;
            co_return;
        }
        engine::Prefs::SetInt(FirstActiveKey, 1);
        engine::Prefs::SetInt64(StartTimeKey, now);
        timeActive = now;
    }
    isShowStarterPack = true;
    SetupTimer();
    // With a total_time of 86400, a start 80000 seconds ago leaves 6400; one 90000 seconds ago
    // gives -3600, which is shown as 0 and ends the offer.
    const std::int64_t remaining = starterPackData.total_time + timeActive - now;
    timeRemain = static_cast<int>(std::max<std::int64_t>(remaining, 0));
    if (remaining <= 0)
        Configs::IsEndOfDayShowStarterPack = true;
    else
        CountDown().Forget();
}

void StarterPackManager::SetupTimer() {
    const std::int64_t now = TGlobal::GetUnixTime();
    // A start in the future would stretch the offer past total_time.
    if (!engine::Prefs::HasKey(StartTimeKey) || engine::Prefs::GetInt64(StartTimeKey) > now)
        engine::Prefs::SetInt64(StartTimeKey, now);
    timeActive = engine::Prefs::GetInt64(StartTimeKey);
}

engine::Task<void> StarterPackManager::CountDown() {
    engine::Ref<StarterPackManager> self(this);
    while (self) {
        // Looking at the flag as well stops the countdown within about a second of a purchase.
        if (timeRemain <= 0 || Configs::IsEndOfDayShowStarterPack) {
            Configs::IsEndOfDayShowStarterPack = true;
            co_return;
        }
        --timeRemain;
        co_await engine::Delay(1000);
    }
}

bool StarterPackManager::IsOfferRunning() {
    return instance && instance->isShowStarterPack && !Configs::IsEndOfDayShowStarterPack;
}

void StarterPackManager::GrantPack(const StarterPackData& pack) {
    // Credited before the offer is closed: if this throws, the flag stays unset and the offer goes
    // on.
    GrantOfferRewards(pack.rewards);
    Configs::IsEndOfDayShowStarterPack = true;
}
